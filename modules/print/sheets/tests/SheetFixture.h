#pragma once
// What the sheet tests share: the print window's default page, a preview bitmap of an A4
// landscape page at four pixels per millimetre, and pixel probes at millimetre positions.
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SheetRenderer.h"
#include "TempFolder.h"
#include "modules/print/forms/WordSearch.h"
#include "platform/core/StringList.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Printer.h"
#include "platform/ui/testkit/Fakes.h"
#include "platform/ui/testkit/UiTestKit.h"

namespace velmora::print::testing {

// 1188 pixels across 297 mm: every millimetre position is a whole multiple of 4 pixels. The
// sheet tests print on a page without margins, so that 297 mm are its printable width.
inline constexpr int kWidth = 1188;
inline constexpr int kHeight = 840;
inline int Px(double mm) { return std::max(1, static_cast<int>(mm * kWidth / 297.0)); }

// The page editor's default lists, with search rows of the kind its generator makes.
inline PRINT_DATA DefaultPage() {
    PRINT_DATA page;
    page.rh.wd = {"げつようび", "かようび", "すいようび", "もくようび", "きんようび"};
    page.rh.sr = {"どけいぽめほのかようびぴもずきんようびやまはるぞこそぢもくようびだぱべ",
                  "からえもどげぜげつようびごがざゆへけかようびだねきうづすいようびみせち",
                  "をぷじほわえもくようびやなぽぞぶきんようびもぢゆづきすいようびんれせる",
                  "ばしをけげつようびじとうよふげひきんようびぞくべらりかようびぐぢのんぶ",
                  "りあこせおはきんようびじよぽちぷをかようびうぞになねけのげつようびべほ"};
    page.rk.wd = {"月曜日", "火曜び", "水曜び", "もく曜び", "きん曜日"};
    page.rk.ym = {"げつようび", "かよう・び", "すいよう・び", "もく・よう・び", "きん・ようび"};
    page.rk.sr = {"げ百ま天力みきん曜日年ずぱ月曜日どき雨ひあ音ち十九かりさご水曜び本んで",
                  "ゆ立い石月曜日せ先あそ白ぺ水曜びち四下手六ぐ竹八田え火曜びぼみ三でば水",
                  "男ぼや百中耳火曜び花ぞ千あ赤本月曜日く口けきん曜日手ふ目じぴらだひず村",
                  "右ろごみぶ竹花もく曜びゆじ木火曜びでく虫月ば月曜日耳土気べざ早ま休円田",
                  "音ぜぢは玉字く車きん曜日日づろ九さ水曜び竹早七耳生田月曜日文ぶ右をぬ下"};
    page.rk.idx = {{{0, 1, 2, 3, 4}, {3, 0, 4, 1, 2}, {2, 4, 1, 0, 3}, {4, 3, 0, 2, 1}}};
    const QStringList kanji = {"月", "火", "水", "曜", "日"};
    page.wk1.kj = page.wk2.kj = page.wk3.kj = page.wk4.kj = kanji;
    page.wk3.ym = {"げつ", "か", "すい", "よう", "ひ"};
    page.wk3.ex = {"日曜日のつぎの日は（月）曜日です。", "月曜日のつぎの日は（火）曜日です。",
                   "火曜日のつぎの日は（水）日です。", "水曜日のつぎの日は木（曜）日です。",
                   "木曜日のつぎの（日）は金曜日です。"};
    return page;
}

// A page of the longest words and readings the page editor takes (kMaxWordCharacters,
// kMaxReadingCharacters), with rows of the generator's length holding three of them each.
inline PRINT_DATA LongestPage() {
    PRINT_DATA page;
    page.rh.wd = {"ありがとうございます", "ごちそうさまでしたよ", "おやすみなさいみんな", "いただきますせんせい",
                  "こんにちはおとうさん"};
    page.rh.sr = {"ぬありがとうございますへごちそうさまでしたよけおやすみなさいみんなむろ",
                  "そいただきますせんせいぺこんにちはおとうさんるありがとうございますぽろ",
                  "ぴおやすみなさいみんなさいただきますせんせいわごちそうさまでしたよねろ",
                  "ゆこんにちはおとうさんまおやすみなさいみんなびありがとうございますぞろ",
                  "げごちそうさまでしたよふいただきますせんせいめこんにちはおとうさんぢろ"};
    page.rk.wd = {"東京都立中央図書館前", "秋季大運動会練習日程", "第二音楽室楽器点検表", "市民体育館開館記念日",
                  "新学期教科書配布会場"};
    page.rk.ym = {"とうきょう・とりつ・ちゅうおう・としょか", "しゅうき・だいうんどうかい・れんしゅうび",
                  "だいに・おんがくしつ・がっきてんけんひと", "しみん・たいいくかん・かいかんきねんびい",
                  "しんがっき・きょうかしょ・はいふかいじょ"};
    page.rk.sr = {"東京都立中央図書館前百秋季大運動会練習日程花第二音楽室楽器点検表竹ろ木",
                  "市民体育館開館記念日天新学期教科書配布会場雨東京都立中央図書館前草ろ木",
                  "秋季大運動会練習日程糸市民体育館開館記念日森第二音楽室楽器点検表林ろ木",
                  "新学期教科書配布会場石秋季大運動会練習日程山東京都立中央図書館前川ろ木"};
    page.rk.idx = {{{0, 1, 2, 3, 4}, {3, 0, 4, 1, 2}, {2, 4, 1, 0, 3}, {4, 3, 0, 2, 1}}};
    const QStringList kanji = {"館", "曜", "書", "音", "体"};
    page.wk1.kj = page.wk2.kj = page.wk3.kj = page.wk4.kj = kanji;
    page.wk3.ym = {"かん", "よう", "しょ", "おん", "たい"};
    page.wk3.ex = {"としょ（館）で本をよむ。", "日（曜）日はやすみです。", "（書）きじゅんをまもる。",
                   "（音）がくのじかん。", "（体）いくかんにあつまる。"};
    return page;
}

inline bool IsInk(ui::TColor c) { return c != ui::clWhite; }

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::testkit::EnsureApplication();
        if (!QPrinterInfo::availablePrinters().isEmpty())
            GTEST_SKIP() << "the page scale follows the installed printer";
        ui::Printer().QtPrinter().setFullPage(true);
        renderer.SetProgramFolder(VELMORA_DIST_DIR);
    }
    void TearDown() override { ui::Printer().QtPrinter().setFullPage(false); }

    // Renders a sheet of `page` on a fresh preview bitmap.
    bool Render(int sheet, const PRINT_DATA& page, bool vertical = false) {
        bitmap = std::make_unique<ui::TBitmap>(kWidth, kHeight);
        return renderer.DrawSheet(sheet, page, bitmap->Canvas(), kWidth, kHeight, vertical);
    }

    ui::TColor At(double xMm, double yMm) const { return bitmap->Canvas().Pixel(Px(xMm), Px(yMm)); }
    ui::TColor AtPx(int x, int y) const { return bitmap->Canvas().Pixel(x, y); }

    // Pixels of the colour (or, with ink, any colour but white) in a millimetre rectangle.
    int Count(double left, double top, double right, double bottom, ui::TColor colour) const {
        return CountPx(Px(left), Px(top), Px(right), Px(bottom), [&](ui::TColor c) { return c == colour; });
    }
    int Ink(double left, double top, double right, double bottom) const {
        return CountPx(Px(left), Px(top), Px(right), Px(bottom), IsInk);
    }
    template <typename Test>
    int CountPx(int left, int top, int right, int bottom, Test test) const {
        int count = 0;
        // Inside the one-pixel border of the preview.
        for (int y = std::max(top, 1); y < std::min(bottom, kHeight - 1); ++y)
            for (int x = std::max(left, 1); x < std::min(right, kWidth - 1); ++x) count += test(AtPx(x, y));
        return count;
    }
    // Everything but the one-pixel border is white.
    bool OnlyBackground() const {
        return CountPx(1, 1, kWidth - 1, kHeight - 1, IsInk) == 0 && AtPx(0, 0) == ui::clSilver &&
               AtPx(kWidth - 1, kHeight - 1) == ui::clSilver;
    }

    ui::testkit::FakeServices services;
    SheetRenderer renderer;
    std::unique_ptr<ui::TBitmap> bitmap;
};

// A program folder of its own: traces copied from the built program folder, and a part
// dictionary written by the test.
class TraceFolder {
public:
    TraceFolder() { std::filesystem::create_directories(root_ / "traces"); }

    void CopyTrace(const std::string& kanji) {
        std::filesystem::copy_file(std::filesystem::path(VELMORA_DIST_DIR) / "traces" / (kanji + ".txt"),
                                   root_ / "traces" / (kanji + ".txt"));
    }
    // A trace of straight two-point strokes in the 4000-unit square.
    void WriteTrace(const std::string& kanji, const std::vector<std::array<int, 4>>& strokes) {
        platform::StringList lines;
        lines.Add("\"画数\"");
        lines.Add(std::to_string(strokes.size()));
        lines.Add("4000");
        for (const auto& s : strokes) {
            lines.Add("2");
            for (int v : s) lines.Add(std::to_string(v));
        }
        lines.SaveToFile((root_ / "traces" / (kanji + ".txt")).string());
    }
    void WriteDictionary(const std::vector<std::string>& lines) {
        platform::StringList file;
        for (const auto& line : lines) file.Add(line);
        file.SaveToFile((root_ / "traces" / "KDic.txt").string());
    }
    std::string Folder() const { return root_.string(); }
    std::string DictionaryPath() const { return (root_ / "traces" / "KDic.txt").string(); }

private:
    velmora::testing::TempFolder folder_;
    std::filesystem::path root_ = folder_.Path();
};

}  // namespace velmora::print::testing
