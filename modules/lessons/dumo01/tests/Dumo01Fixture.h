#pragma once
// The letter assembly lesson opened as its entry opens it, on the lessons' throw-away program
// folder, with the lesson's own helpers: pictures, cards, drags into the answer area.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "Dumo01_main.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Jpeg.h"
#include "testing/LessonFixture.h"

namespace velmora::lessons::testing {

class Dumo01Test : public LessonFixture<TDumo01, Dumo01> {
protected:
    std::string LessonFolderName() const override { return "dumo01"; }

    // A picture of one colour for the word.
    void WritePicture(const std::string& word, QColor color) const {
        QImage image(60, 40, QImage::Format_RGB888);
        image.fill(color);
        const QByteArray jpeg = ui::EncodeJpeg(image, 95);
        std::filesystem::create_directories(Hub("Images/Im"));
        ASSERT_TRUE(platform::WriteFileReplacing(Hub("Images/Im/" + word + ".jpg"), jpeg.toStdString()));
    }

    // A window as wide for its height as a wide screen gives (OpenOn), where the layout's unit
    // follows the client height.
    static constexpr int kWideWidth = 1800;
    static constexpr int kWideHeight = 900;
    // The layout unit of a form opened on that window.
    static int S(int v) { return modules::ScaleToHeight(v, Dumo01->ClientHeight()); }

    // The visible cards' captions, sorted.
    static std::vector<QString> DealtLetters() {
        std::vector<QString> letters;
        for (const ui::TPanel* card : Dumo01->cards) {
            if (card->Visible()) letters.push_back(card->Caption());
        }
        std::sort(letters.begin(), letters.end());
        return letters;
    }

    static ui::TPanel* CardWith(const QString& caption, int skip = 0) {
        for (ui::TPanel* card : Dumo01->cards) {
            if (card->Visible() && card->Caption() == caption && skip-- == 0) return card;
        }
        ADD_FAILURE() << "no card " << caption.toStdString();
        return nullptr;
    }

    // Drags the card by its middle so that its middle ends at `to` (task-panel coordinates).
    static void DragCard(ui::TPanel* card, ui::TPoint to) {
        if (card == nullptr) return;
        const ui::TPoint from{card->Left() + card->Width() / 2, card->Top() + card->Height() / 2};
        const ui::TPoint halfway{(from.X + to.X) / 2, (from.Y + to.Y) / 2};
        ui::testkit::Drag(Dumo01->PNT->Widget(), {from, halfway, to});
    }

    // A point of the answer area's middle row, `fraction` of the way from its left edge.
    static ui::TPoint InAnswer(double fraction) {
        const ui::TRect area = Dumo01->AnswerArea();
        return {area.Left + static_cast<int>((area.Right - area.Left) * fraction), (area.Top + area.Bottom) / 2};
    }

    static std::vector<QString> Sorted(const QStringList& list) {
        std::vector<QString> sorted(list.begin(), list.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
};

}  // namespace velmora::lessons::testing
