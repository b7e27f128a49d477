#include "../NativeWindow.h"

#include <windows.h>
#include <dxgi.h>

void NativeWindow::lockSize (juce::Component&)
{
    // A window without a sizing frame cannot be resized on Windows.
}

// On Windows the vertical-blank thread reports every frame of the monitor the
// window is on, and JUCE hands the repaints over then: no pump. Wine reports
// none (WaitForVBlank is not implemented), and its ntdll exports its version
// where Windows' does not.
bool NativeWindow::needsRepaintPump()
{
    const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress (ntdll, "wine_get_version") != nullptr;
}

namespace
{
    /** A DXGI factory that knows no adapter, and so no display output. */
    class FactoryWithoutAdapters : public IDXGIFactory
    {
    public:
        HRESULT STDMETHODCALLTYPE QueryInterface (REFIID id, void** object) override
        {
            const auto known =
                IsEqualIID (id, __uuidof(IUnknown)) || IsEqualIID (id, __uuidof(IDXGIObject)) || IsEqualIID (id, __uuidof(IDXGIFactory));
            *object = known ? this : nullptr;
            return known ? S_OK : E_NOINTERFACE;
        }

        // One static instance lives as long as the program: counting is not needed.
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }

        HRESULT STDMETHODCALLTYPE SetPrivateData (REFGUID, UINT, const void*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE SetPrivateDataInterface (REFGUID, const IUnknown*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetPrivateData (REFGUID, UINT*, void*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetParent (REFIID, void** parent) override
        {
            *parent = nullptr;
            return E_NOINTERFACE;
        }

        HRESULT STDMETHODCALLTYPE EnumAdapters (UINT, IDXGIAdapter** adapter) override
        {
            *adapter = nullptr;
            return DXGI_ERROR_NOT_FOUND;
        }

        HRESULT STDMETHODCALLTYPE MakeWindowAssociation (HWND, UINT) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetWindowAssociation (HWND*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE CreateSwapChain (IUnknown*, DXGI_SWAP_CHAIN_DESC*, IDXGISwapChain**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter (HMODULE, IDXGIAdapter**) override { return E_NOTIMPL; }
    };

    HRESULT createSystemFactory (REFIID id, void** factory)
    {
        using Create = HRESULT (WINAPI*) (REFIID, void**);
        const auto dxgi = ::LoadLibraryExW (L"dxgi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const auto create = dxgi != nullptr ? ::GetProcAddress (dxgi, "CreateDXGIFactory") : nullptr;

        if (create == nullptr)
            return E_NOINTERFACE;

        return reinterpret_cast<Create> (reinterpret_cast<void (*)()> (create)) (id, factory);
    }
}

// JUCE's windows ask DXGI for the display outputs only to wait for their
// vertical blanks. Under Wine none is ever reported and the repaint pump
// stands in, yet the DXGI start-up loads Wine's whole 3D stack with a
// software renderer: about 400 ms before the first page and 64 MB for nothing.
// There the framework gets a factory without adapters, so it starts no
// vertical-blank thread; on Windows it gets the system's own.
extern "C" HRESULT WINAPI CreateDXGIFactory (REFIID id, void** factory)
{
    static FactoryWithoutAdapters withoutAdapters;

    if (NativeWindow::needsRepaintPump())
        return withoutAdapters.QueryInterface (id, factory);

    return createSystemFactory (id, factory);
}
