#include "editor/preview_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString HttpItem = QStringLiteral("http://");
const QString HomeItem = QStringLiteral("https://pagelorn.org/");

// One user action and the navigation the browser then reports.
struct Step
{
    enum Kind
    {
        Typed,        // "Open" or Enter, then the page arrives
        Untyped,      // tab switch, Home, Search, "Go to...", list choice, link
        Back,         // "Goback", then the previous page arrives (if it was enabled)
        Forward,      // "GoForward", likewise
        TypedPending, // Enter pressed, the page has not arrived yet
        Refused,      // Enter on an address that names nothing
    } kind;
    const char *url = "";
};

struct Case
{
    std::string name;
    std::vector<Step> steps;
    int back;
    int forward;
    bool canGoBack;
    bool canGoForward;
    std::vector<const char *> list; // expected addresses, most recent first
    const char *current;
};

void apply(PreviewHistory &h, const Step &s)
{
    const QString url = QString::fromLatin1(s.url);
    switch (s.kind) {
    case Step::Typed:
        h.beginTypedNavigation();
        h.afterNavigate(url);
        break;
    case Step::Untyped:
        h.afterNavigate(url);
        break;
    case Step::Back:
        if (h.goBack())
            h.afterNavigate(url);
        break;
    case Step::Forward:
        if (h.goForward())
            h.afterNavigate(url);
        break;
    case Step::TypedPending:
        h.beginTypedNavigation();
        break;
    case Step::Refused:
        h.beginTypedNavigation();
        h.cancelTypedNavigation();
        break;
    }
}

class PreviewHistoryTest : public testing::TestWithParam<Case>
{
};

TEST_P(PreviewHistoryTest, CountersListAndButtons)
{
    const Case &c = GetParam();
    PreviewHistory h({HttpItem, HomeItem});
    for (const Step &s : c.steps)
        apply(h, s);
    QStringList expected;
    for (const char *item : c.list)
        expected << QString::fromLatin1(item);
    EXPECT_EQ(h.backCount(), c.back);
    EXPECT_EQ(h.forwardCount(), c.forward);
    EXPECT_EQ(h.canGoBack(), c.canGoBack);
    EXPECT_EQ(h.canGoForward(), c.canGoForward);
    EXPECT_EQ(h.addresses().join('|').toStdString(), expected.join('|').toStdString());
    EXPECT_EQ(h.currentAddress().toStdString(), c.current);
    EXPECT_EQ(h.typedNavigation(), c.steps.back().kind == Step::TypedPending);
}

using S = Step;
constexpr const char *Http = "http://";
constexpr const char *Home = "https://pagelorn.org/";

INSTANTIATE_TEST_SUITE_P(
    Sequences, PreviewHistoryTest,
    testing::Values(
        Case{"Fresh",
             {{S::Untyped, "about:blank"}},
             0,
             0,
             false,
             false,
             {Http, Home},
             "about:blank"},
        Case{"TabSwitchIsNotRecorded",
             {{S::Untyped, "file:///p.htm"}, {S::Untyped, "file:///p.htm"}},
             0,
             0,
             false,
             false,
             {Http, Home},
             "file:///p.htm"},
        Case{"OneTypedAddress",
             {{S::Typed, "file:///a.htm"}},
             1,
             0,
             false,
             false,
             {"file:///a.htm", Http, Home},
             "file:///a.htm"},
        Case{"SecondTypedAddressEnablesGoback",
             {{S::Typed, "file:///a.htm"}, {S::Typed, "file:///b.htm"}},
             2,
             0,
             true,
             false,
             {"file:///b.htm", "file:///a.htm", Http, Home},
             "file:///b.htm"},
        Case{
            "TypedAddressInListMovesToTopOnly",
            {{S::Typed, "file:///a.htm"}, {S::Typed, "file:///b.htm"}, {S::Typed, "file:///a.htm"}},
            2,
            0,
            true,
            false,
            {"file:///a.htm", "file:///b.htm", Http, Home},
            "file:///a.htm"},
        Case{"TypedInitialItemMovesToTop",
             {{S::Typed, Home}},
             0,
             0,
             false,
             false,
             {Home, Http},
             Home},
        Case{"GobackDownToOneDisablesIt",
             {{S::Typed, "file:///a.htm"}, {S::Typed, "file:///b.htm"}, {S::Back, "file:///a.htm"}},
             1,
             1,
             false,
             true,
             {"file:///b.htm", "file:///a.htm", Http, Home},
             "file:///a.htm"},
        Case{"BackThenForwardRestoresCounters",
             {{S::Typed, "file:///a.htm"},
              {S::Typed, "file:///b.htm"},
              {S::Back, "file:///a.htm"},
              {S::Forward, "file:///b.htm"}},
             2,
             0,
             true,
             false,
             {"file:///b.htm", "file:///a.htm", Http, Home},
             "file:///b.htm"},
        Case{"TwoBacksTwoForwards",
             {{S::Typed, "a:"},
              {S::Typed, "b:"},
              {S::Typed, "c:"},
              {S::Back, "b:"},
              {S::Back, "a:"},
              {S::Back, "never:"},
              {S::Forward, "b:"},
              {S::Forward, "c:"},
              {S::Forward, "never:"}},
             3,
             0,
             true,
             false,
             {"c:", "b:", "a:", Http, Home},
             "c:"},
        Case{"DisabledGobackDoesNothing",
             {{S::Typed, "a:"}, {S::Back, "never:"}},
             1,
             0,
             false,
             false,
             {"a:", Http, Home},
             "a:"},
        Case{"DisabledGoForwardDoesNothing",
             {{S::Typed, "a:"}, {S::Typed, "b:"}, {S::Forward, "never:"}},
             2,
             0,
             true,
             false,
             {"b:", "a:", Http, Home},
             "b:"},
        Case{"TypingAfterGobackKeepsForwardCounter",
             {{S::Typed, "a:"}, {S::Typed, "b:"}, {S::Back, "a:"}, {S::Typed, "c:"}},
             2,
             1,
             true,
             true,
             {"c:", "b:", "a:", Http, Home},
             "c:"},
        Case{"GobackCancelsPendingTypedAddress",
             {{S::Typed, "a:"}, {S::Typed, "b:"}, {S::TypedPending}, {S::Back, "a:"}},
             1,
             1,
             false,
             true,
             {"b:", "a:", Http, Home},
             "a:"},
        Case{"RefusedAddressLeavesNextNavigationUnrecorded",
             {{S::Typed, "a:"}, {S::Refused}, {S::Untyped, "p:"}},
             1,
             0,
             false,
             false,
             {"a:", Http, Home},
             "p:"},
        Case{"GoToAndHomeAreNotRecorded",
             {{S::Typed, "a:"}, {S::Untyped, "file:///home.htm"}, {S::Untyped, Home}},
             1,
             0,
             false,
             false,
             {"a:", Http, Home},
             Home},
        Case{"EnterPressedPageNotArrivedYet",
             {{S::Typed, "a:"}, {S::TypedPending}},
             1,
             0,
             false,
             false,
             {"a:", Http, Home},
             "a:"},
        Case{"PendingTypedAddressIsRecordedOnArrival",
             {{S::TypedPending}, {S::Untyped, "a:"}},
             1,
             0,
             false,
             false,
             {"a:", Http, Home},
             "a:"}),
    [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

} // namespace
