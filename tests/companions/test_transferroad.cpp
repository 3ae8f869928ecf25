// Transfer Out end to end on the real program's start-up and shell over a copy of the sample:
// launch a probe, transfer its whole Focused view at the fullest level to a file named in Save
// As, and compare the file with the text the sample's sources say it must hold, built here from
// the readable sources and not by the program's writer.
#include "RoadSupport.h"
#include "SampleSources.h"
#include "WindowTestSupport.h"

#include "companions/Register.h"
#include "companions/TransferWindow.h"
#include "views/WorkspaceWindow.h"
#include "wcl/ButtonControls.h"
#include "wcl/OtherControls.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace {

using namespace corvanth;
using namespace corvanth::views::wintest;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    if (!value)
        throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

std::string upperCased(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& w : kbtest::split(text, ' '))
        if (!w.empty())
            out.push_back(w);
    return out;
}

// The whole Focused view of `term` at level 3, as the sample's sources give it: a blank, then
// per member whose element exists: CR LF, citation, CR LF, source, CR LF, the pointer heading,
// two CR LF, the pointer line, two CR LF, the So What heading, two CR LF, the So What text,
// CR LF, the end line, CR LF.
std::string expectedFocusedViewAtLevel3(const kbtest::SampleSources& s, const std::string& term) {
    std::string focusedKey;
    for (const auto& row : s.terms)
        if (row[0] == term)
            focusedKey = row[2];
    std::vector<std::string> members;
    for (const auto& row : s.views) {
        if (row[0] == focusedKey) {
            members.assign(row.begin() + 2, row.begin() + 2 + std::stoi(row[1]));
            break;
        }
    }
    std::map<int, const kbtest::SourceElement*> elements, sources;
    for (const auto& e : s.elements)
        elements[e.number] = &e;
    for (const auto& src : s.sources)
        sources[src.number] = &src;
    auto text = [](const kbtest::SourceElement& e, const char* key) {
        const auto it = e.paragraphs.find(key);
        return it == e.paragraphs.end() ? std::string() : kbtest::plainOf(it->second);
    };

    const std::string crlf = "\r\n";
    std::string out = " ";
    for (const std::string& member : members) {
        const auto found = elements.find(std::stoi(member));
        if (found == elements.end())
            continue;
        const kbtest::SourceElement& e = *found->second;
        const auto source = sources.find(std::stoi(e.values.at("source")));
        // The 36 link fields: 9 related, then 27 expanding terms; the rest hold 0.
        std::vector<std::string> links;
        for (const auto& [key, count] : {std::pair{"related", 9}, std::pair{"expanding", 27}}) {
            std::vector<std::string> some =
                e.values.count(key) ? words(e.values.at(key)) : std::vector<std::string>{};
            some.resize(count, "0");
            links.insert(links.end(), some.begin(), some.end());
        }
        std::vector<std::string> names;
        for (std::string link : links) {
            if (link[0] == '!')
                link = link.substr(1);
            for (const auto& row : s.terms) {
                if (row[1] == link) {
                    if (row[0].empty() || row[0][0] != ' ')
                        names.push_back(row[0]);
                    break;
                }
            }
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) {
                             return upperCased(a) < upperCased(b);
                         });
        std::string pointers = " ";
        for (std::size_t k = 0; k < names.size(); ++k)
            pointers += (k ? "; " : "") + names[k];
        out += crlf + text(e, "citation") + crlf +
               (source == sources.end() ? std::string() : text(*source->second, "text")) + crlf +
               "----- Context/Matrix Pointers -----" + crlf + crlf + pointers + crlf + crlf +
               "SO WHAT OBSERVATIONS" + crlf + crlf + text(e, "so-what") + crlf +
               "----- End of Trellide -----" + crlf;
    }
    return out;
}

TEST(TransferRoad, TheWholeFocusedViewAtLevel3ToAFile) {
    const kbtest::SampleSources sources =
        kbtest::readSampleSources(env("CORVANTH_SOURCE_DIR") + "/data/sample");
    // Pride: six members, one of them without an element, with repeated and unknown links.
    const std::string expected = expectedFocusedViewAtLevel3(sources, "Pride");
    ASSERT_GT(expected.size(), 1000u);

    SampleCopy kb;
    const std::string target = kb.folder + "/Pride notes.TXT";
    Program program(kb.folder);
    companions::registerWindowClasses();
    bool walked = false;
    program.run([&](app::VELK_SHELLWINDOW& shell) {
        wcl::UiHook hook = wcl::uiHook();
        hook.saveAs = [&](const wcl::SaveAsRequest&) { return QString::fromStdString(target); };
        wcl::setUiHook(hook);
        const auto before = apptest::snapshot(kb.folder);

        views::DRUMEVIEW* launch = pressNewProbe(shell);
        ASSERT_NE(launch, nullptr);
        pick(*launch, QStringLiteral("LISTBOX1"), itemOfTerm(*launch, QStringLiteral("Pride")));
        ASSERT_TRUE(click(*launch, QStringLiteral("PUSHBUTTON1")));
        settle();
        auto* ws = newestOpen<views::PROBEYIELDALT>(QStringLiteral("PROBEYIELDALT"));
        ASSERT_NE(ws, nullptr);
        ASSERT_EQ(text(*ws->focusedPage(), QStringLiteral("SINGLELINEEDIT2")), "Member 1 of 6");

        ASSERT_TRUE(click(*ws->focusedPage(), QStringLiteral("TRANSFERBUTTON")));
        settle();
        auto* w = newestOpen<companions::TransferWindow>(QStringLiteral("TRANSFERFOCUSED"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(*w, QStringLiteral("SINGLELINEEDIT1")), "Focused view of Pride");
        for (const char* radio : {"ALLELEMENTS", "TOFILE"}) {
            auto* button = w->control<wcl::RADIOBUTTON>(QString::fromLatin1(radio));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
        auto* slider = w->control<wcl::VERTICALSLIDER>(QStringLiteral("VERTICALSLIDER1"));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_End);
        ASSERT_EQ(slider->THUMBPOSITION(), 3);
        ASSERT_TRUE(click(*w, QStringLiteral("NEXTBUTTON")));
        settle();

        EXPECT_EQ(support::readFile(target), expected);
        // Nothing else changed: the tables are as they were but for the probe history.
        auto after = apptest::snapshot(kb.folder);
        after.erase("Pride notes.TXT");
        after.erase("MORVEL.DBT");
        auto unchanged = before;
        unchanged.erase("MORVEL.DBT");
        EXPECT_TRUE(after == unchanged);
        walked = true;
    });
    EXPECT_TRUE(walked);
}

} // namespace
