// The open text file: its bytes read on demand through the platform's file calls, its size
// taken at opening, and its name and folder as the view reports them.
#pragma once

#include "text_layout.h"

#include <nemar/unique_handle.h>

#include <memory>
#include <string>

namespace nm_textview {

class TextFile final : public TextBytes {
public:
    // Null when the file cannot be opened for reading (or is a folder).
    static std::unique_ptr<TextFile> Open(const std::u16string& path);

    DWORD Size() const override { return m_size; }
    std::size_t Read(DWORD offset, unsigned char* buffer, std::size_t count) const override;

    const std::u16string& Name() const { return m_name; }
    const std::u16string& Folder() const { return m_folder; }

private:
    TextFile(nemar::FileHandle file, DWORD size, std::u16string path);

    nemar::FileHandle m_file;
    DWORD m_size;
    std::u16string m_name;
    std::u16string m_folder;
};

}  // namespace nm_textview
