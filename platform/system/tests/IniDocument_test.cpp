#include "platform/system/IniDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::system::IniDocument;

// One document written to many times, as a program keeps rewriting its options: it writes out
// and answers the last values only, its untouched lines as they were, whatever the text the
// earlier writes replaced or removed.
TEST(IniDocument, ManyRewritesKeepOnlyTheLastValuesAndTheOtherLines)
{
    auto document = IniDocument::parse("; options\r\n[Settings]\nDebugMode = \"0\"\n\n[Custom]\nA=1\n");
    for (int i = 0; i <= 5000; ++i) {
        document.set_value("settings", "DebugMode", std::to_string(i));
        document.set_value("Fresh", "K" + std::to_string(i % 3), " v ");
        document.remove_key("Custom", "A");
        document.set_value("Custom", " A ", "1");
    }
    EXPECT_EQ(document.serialize(), "; options\n[Settings]\nDebugMode=5000\n\n[Custom]\nA=1\n[Fresh]\nK0= v \nK1= v \nK2= v \n");
    EXPECT_EQ(document.value("SETTINGS", "debugmode"), "5000");
    EXPECT_EQ(document.key_names("Fresh"), (std::vector<std::string> { "K0", "K1", "K2" }));
    EXPECT_EQ(document.section_entries("Custom"), (std::vector<std::string> { "A=1" }));
    // A value is what the program wrote until the file is read again, which trims it.
    EXPECT_EQ(document.value("Fresh", "K1"), " v ");
    EXPECT_EQ(IniDocument::parse(document.serialize()).value("Fresh", "K1"), "v");

    document.remove_section("fresh");
    EXPECT_EQ(document.serialize(), "; options\n[Settings]\nDebugMode=5000\n\n[Custom]\nA=1\n");
    EXPECT_EQ(document.section_names(), (std::vector<std::string> { "Settings", "Custom" }));
}

}
