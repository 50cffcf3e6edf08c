// Reads arbitrary bytes as a dialog template: any input is refused or read within its bounds.
#include "dialog_template.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto dialog = nemar::dialogs::ReadDialogTemplate(data, size);
    if (dialog) {
        std::size_t total = dialog->title.size();
        for (const auto& item : dialog->items)
            total += item.title.name.size() + item.creationData.size();
        (void)total;
    }
    return 0;
}
