// The entry as a launcher calls it: the window opens with the advice code's colours, and the
// entry returns 1 with both forms destroyed.
#include <gtest/gtest.h>

#include "EvokePR.h"
#include "Gresko_main.h"
#include "Gresko_setting.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::print {
namespace {

namespace kit = ui::testkit;

TEST(EvokePR, ShowsTheWindowForTheAdviceCodeAndReturnsOne) {
    kit::EnsureApplication();
    kit::FakeServices services;
    bool shown = false;
    kit::When([] { return TBPR != nullptr && TBPR->InModalLoop(); },
              [&] {
                  shown = true;
                  EXPECT_NE(PrSet, nullptr);
                  EXPECT_EQ(TBPR->adviceCode, 10);
                  EXPECT_EQ(TBPR->LB[1]->Font().Color(), ui::clRed);
                  EXPECT_EQ(TBPR->LB[2]->Font().Color(), ui::clBlack);
                  EXPECT_EQ(TBPR->pages.size(), 1u);
                  TBPR->bt->Click();
              });
    EXPECT_EQ(EvokePR(10), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(TBPR, nullptr);
    EXPECT_EQ(PrSet, nullptr);
    EXPECT_TRUE(services.messages.exceptions.isEmpty());
}

}  // namespace
}  // namespace velmora::print
