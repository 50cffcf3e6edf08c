// The default shell services and the factory that CMainCtl takes its services from.
#include "shell_services.h"

#include "shell_strings.h"

#include <utility>

namespace {

ShellServicesFactory& Factory() {
    static ShellServicesFactory factory;
    return factory;
}

}  // namespace

void ShellServices::ShowSystemMessage(int stringId) {
    const WCHAR* text = ShellString(stringId);
    NKDbgPrintfW(u"System message %d: %s\r\n", stringId, text ? text : u"");
}

void SetShellServicesFactory(ShellServicesFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<ShellServices> MakeShellServices() {
    if (Factory())
        return Factory()();
    return std::make_unique<ShellServices>();
}
