#pragma once

/** The payload that is compiled into the installer, in the manner of JUCE's
    BinaryData: for each file a pointer to its bytes and its exact size. The
    identifier is the file name with dots replaced by underscores. The bytes
    are followed by a zero that the size does not count, so text can be read
    as a C string.
*/
namespace BinaryData
{
    extern const char* const Quibor_Max_zip;
    extern const int Quibor_Max_zipSize;

    extern const char* const Quibor_Win_zip;
    extern const int Quibor_Win_zipSize;

    extern const char* const Quibor_User_Manual_en_pdf;
    extern const int Quibor_User_Manual_en_pdfSize;

    extern const char* const license_txt;
    extern const int license_txtSize;

    extern const char* const logo_symbol_svg;
    extern const int logo_symbol_svgSize;

    extern const char* const logo_name_svg;
    extern const int logo_name_svgSize;

    extern const char* const logo_company_2_svg;
    extern const int logo_company_2_svgSize;

    extern const char* const combobox_button_enabled_svg;
    extern const int combobox_button_enabled_svgSize;

    extern const char* const combobox_button_disabled_svg;
    extern const int combobox_button_disabled_svgSize;

    extern const char* const combobox_button_selected_svg;
    extern const int combobox_button_selected_svgSize;

    extern const char* const app_icon_32_png;
    extern const int app_icon_32_pngSize;

    extern const char* const app_icon_256_png;
    extern const int app_icon_256_pngSize;

    extern const char* const app_icon_512_png;
    extern const int app_icon_512_pngSize;

    extern const char* const app_icon_1024_png;
    extern const int app_icon_1024_pngSize;

    // Embedded only when the payload has them: the macOS and beta archives
    // and the plug-in info template, which this installer never reads.
    extern const char* const Quibor_Beta_Mac_zip;
    extern const int Quibor_Beta_Mac_zipSize;

    extern const char* const Quibor_Mac_zip;
    extern const int Quibor_Mac_zipSize;

    extern const char* const Quibor_Max_Beta_zip;
    extern const int Quibor_Max_Beta_zipSize;

    extern const char* const Quibor_Beta_Win_zip;
    extern const int Quibor_Beta_Win_zipSize;

    extern const char* const Quibor_vst3info;
    extern const int Quibor_vst3infoSize;
}
