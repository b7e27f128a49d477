#include "resources/BinaryData.h"
#include "support/FolderSandbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    struct Resource
    {
        const char* name;
        const char* const& data;
        const int& size;
    };

    std::ostream& operator<< (std::ostream& stream, const Resource& resource)
    {
        return stream << resource.name;
    }

    juce::String textOf (const Resource& resource)
    {
        return juce::String::fromUTF8 (resource.data, resource.size);
    }

    std::unique_ptr<juce::XmlElement> svgOf (const Resource& resource)
    {
        return juce::parseXML (textOf (resource));
    }

    struct SvgCase
    {
        Resource resource;
        const char* viewBox;
        const char* fill;
    };

    std::ostream& operator<< (std::ostream& stream, const SvgCase& svgCase)
    {
        return stream << svgCase.resource;
    }

    const SvgCase svgCases[] = {
        { { "combobox_button_enabled_svg", BinaryData::combobox_button_enabled_svg, BinaryData::combobox_button_enabled_svgSize },
          "0 0 22 22",
          "#a6a6a6" },
        { { "combobox_button_disabled_svg", BinaryData::combobox_button_disabled_svg, BinaryData::combobox_button_disabled_svgSize },
          "0 0 22 22",
          "#676767" },
        { { "combobox_button_selected_svg", BinaryData::combobox_button_selected_svg, BinaryData::combobox_button_selected_svgSize },
          "0 0 22 22",
          "#262626" },
        { { "logo_symbol_svg", BinaryData::logo_symbol_svg, BinaryData::logo_symbol_svgSize }, "0 0 22 22", "#a6a6a6" },
        { { "logo_name_svg", BinaryData::logo_name_svg, BinaryData::logo_name_svgSize }, "0 0 107 22", nullptr },
        { { "logo_company_2_svg", BinaryData::logo_company_2_svg, BinaryData::logo_company_2_svgSize }, "0 0 143 29", nullptr },
    };

    class SvgResources : public testing::TestWithParam<SvgCase>
    {};

    struct IconCase
    {
        Resource resource;
        int pixels;
    };

    std::ostream& operator<< (std::ostream& stream, const IconCase& iconCase)
    {
        return stream << iconCase.resource;
    }

    const IconCase iconCases[] = {
        { { "app_icon_32_png", BinaryData::app_icon_32_png, BinaryData::app_icon_32_pngSize }, 32 },
        { { "app_icon_256_png", BinaryData::app_icon_256_png, BinaryData::app_icon_256_pngSize }, 256 },
        { { "app_icon_512_png", BinaryData::app_icon_512_png, BinaryData::app_icon_512_pngSize }, 512 },
        { { "app_icon_1024_png", BinaryData::app_icon_1024_png, BinaryData::app_icon_1024_pngSize }, 1024 },
    };

    class IconResources : public testing::TestWithParam<IconCase>
    {};

    struct ArchiveCase
    {
        Resource resource;
        const char* entry;
        juce::int64 unpackedSize;
    };

    std::ostream& operator<< (std::ostream& stream, const ArchiveCase& archiveCase)
    {
        return stream << archiveCase.resource;
    }

    const ArchiveCase archiveCases[] = {
        { { "Quibor_Max_zip", BinaryData::Quibor_Max_zip, BinaryData::Quibor_Max_zipSize }, "=(Quibor)=.amxd", 233854 },
        { { "Quibor_Win_zip", BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize }, "Quibor.vst3", 6379520 },
    };

    class ArchiveResources : public FolderSandbox, public testing::WithParamInterface<ArchiveCase>
    {};
}

TEST_P (SvgResources, AreSingleColourSvgDocumentsWithTheirViewBox)
{
    const auto& param = GetParam();
    const auto text = textOf (param.resource);

    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""));

    const auto svg = svgOf (param.resource);
    ASSERT_NE (svg, nullptr);
    EXPECT_EQ (svg->getTagName(), "svg");
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), param.viewBox);
    EXPECT_NE (juce::Drawable::createFromSVG (*svg), nullptr);

    if (param.fill != nullptr)
    {
        EXPECT_TRUE (text.contains (juce::String ("fill:") + param.fill));
    }
}

INSTANTIATE_TEST_SUITE_P (Resources, SvgResources, testing::ValuesIn (svgCases));

TEST (ComboBoxArrows, DifferOnlyInTheirFillColour)
{
    auto strip = [] (const SvgCase& svgCase) { return textOf (svgCase.resource).replace (svgCase.fill, "#"); };

    EXPECT_EQ (strip (svgCases[0]), strip (svgCases[1]));
    EXPECT_EQ (strip (svgCases[0]), strip (svgCases[2]));
}

TEST_P (IconResources, ArePngImagesOfTheirSize)
{
    const auto& param = GetParam();
    const auto image = juce::ImageFileFormat::loadFrom (param.resource.data, (size_t) param.resource.size);

    EXPECT_EQ (image.getWidth(), param.pixels);
    EXPECT_EQ (image.getHeight(), param.pixels);
}

INSTANTIATE_TEST_SUITE_P (Resources, IconResources, testing::ValuesIn (iconCases));

TEST_P (ArchiveResources, UnpackIntoExactlyTheirOneFile)
{
    const auto& param = GetParam();
    juce::MemoryInputStream stream (param.resource.data, (size_t) param.resource.size, false);
    juce::ZipFile zip (stream);

    ASSERT_EQ (zip.getNumEntries(), 1);
    ASSERT_TRUE (zip.uncompressTo (scratch).wasOk());

    const auto files = scratch.findChildFiles (juce::File::findFilesAndDirectories, true);
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), param.entry);
    EXPECT_EQ (files[0].getSize(), param.unpackedSize);
}

INSTANTIATE_TEST_SUITE_P (Resources, ArchiveResources, testing::ValuesIn (archiveCases));

TEST (Manual, IsAPdf15DocumentOfItsSize)
{
    const juce::String header (BinaryData::Quibor_User_Manual_en_pdf, 8);

    EXPECT_EQ (BinaryData::Quibor_User_Manual_en_pdfSize, 475816);
    EXPECT_EQ (header, "%PDF-1.5");
}

TEST (Licence, IsUtf8TextWithWindowsLineEnds)
{
    const Resource licence { "license_txt", BinaryData::license_txt, BinaryData::license_txtSize };
    const auto text = textOf (licence);

    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (licence.data, licence.size));
    EXPECT_GT (text.length(), 0);
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "every line ends with CR LF";
}

TEST (Resources, EndWithAZeroThatTheSizeDoesNotCount)
{
    const Resource resources[] = {
        { "license_txt", BinaryData::license_txt, BinaryData::license_txtSize },
        { "logo_name_svg", BinaryData::logo_name_svg, BinaryData::logo_name_svgSize },
        { "Quibor_Win_zip", BinaryData::Quibor_Win_zip, BinaryData::Quibor_Win_zipSize },
    };

    for (const auto& resource : resources)
    {
        EXPECT_EQ (resource.data[resource.size], 0) << resource.name;
    }
}
