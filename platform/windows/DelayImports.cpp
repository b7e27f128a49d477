#include "DelayImports.h"

namespace
{
    // Beyond these the message would outgrow the screen; the count of the
    // rest is given.
    constexpr std::size_t listedAtMost = 6;

    template <typename Structure>
    const Structure& at (const BYTE* base, DWORD rva)
    {
        return *reinterpret_cast<const Structure*> (base + rva);
    }

    std::vector<DelayImports::Function> functionsOf (const BYTE* base, const IMAGE_DELAYLOAD_DESCRIPTOR& descriptor)
    {
        std::vector<DelayImports::Function> functions;

        for (auto* entry = &at<IMAGE_THUNK_DATA> (base, descriptor.ImportNameTableRVA); entry->u1.AddressOfData != 0; ++entry)
        {
            if (IMAGE_SNAP_BY_ORDINAL (entry->u1.Ordinal))
                functions.push_back ({ {}, (WORD) IMAGE_ORDINAL (entry->u1.Ordinal) });
            else
                functions.push_back ({ at<IMAGE_IMPORT_BY_NAME> (base, (DWORD) entry->u1.AddressOfData).Name, 0 });
        }

        return functions;
    }

    std::wstring widened (const std::string& text)
    {
        return std::wstring (text.begin(), text.end());
    }

    std::wstring lineFor (const DelayImports::Missing& missing)
    {
        if (missing.function.empty())
            return widened (missing.library) + L" cannot be loaded from the Windows system folder.";

        return widened (missing.library) + L" lacks the function " + widened (missing.function) + L".";
    }
}

std::vector<DelayImports::Library> DelayImports::of (HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*> (module);
    const auto& headers = at<IMAGE_NT_HEADERS> (base, (DWORD) at<IMAGE_DOS_HEADER> (base, 0).e_lfanew);
    const auto& directory = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
    const auto count = directory.Size / sizeof (IMAGE_DELAYLOAD_DESCRIPTOR);

    std::vector<Library> libraries;

    // The table may end at its size or at an empty entry, whichever comes first.
    for (std::size_t index = 0; index < count; ++index)
    {
        const auto& descriptor =
            at<IMAGE_DELAYLOAD_DESCRIPTOR> (base, directory.VirtualAddress + (DWORD) (index * sizeof (IMAGE_DELAYLOAD_DESCRIPTOR)));

        if (descriptor.DllNameRVA == 0)
            break;

        libraries.push_back ({ &at<char> (base, descriptor.DllNameRVA), functionsOf (base, descriptor) });
    }

    return libraries;
}

std::vector<DelayImports::Missing> DelayImports::missing (const std::vector<Library>& libraries, const Lookup& lookup)
{
    std::vector<Missing> missing;

    for (const auto& library : libraries)
    {
        const auto loaded = lookup.load (library.name);

        if (loaded == nullptr)
        {
            missing.push_back ({ library.name, {} });
            continue;
        }

        for (const auto& function : library.functions)
        {
            if (! lookup.find (loaded.get(), function))
                missing.push_back ({ library.name, nameOf (function) });
        }
    }

    return missing;
}

std::wstring DelayImports::message (const std::vector<Missing>& missing, Moment moment)
{
    std::wstring text = moment == Moment::starting ? L"QUIBOR Installer cannot start" : L"QUIBOR Installer cannot go on";
    text += L": a part of Windows that it needs is missing.\n\n";

    for (std::size_t index = 0; index < missing.size() && index < listedAtMost; ++index)
        text += lineFor (missing[index]) + L"\n";

    if (missing.size() > listedAtMost)
        text += L"And " + std::to_wstring (missing.size() - listedAtMost) + L" more.\n";

    return text
           + L"\nWindows' system files are damaged or too old for this installer. Bring Windows up to date with Windows Update, "
             L"or repair its system files: open a Command Prompt as administrator and run \"sfc /scannow\". "
             L"Then start the installer again."
           + (moment == Moment::starting ? L"\n\nNothing has been installed or changed." : L"");
}

std::string DelayImports::nameOf (const Function& function)
{
    return function.name.empty() ? "ordinal " + std::to_string (function.ordinal) : function.name;
}
