// Changing the selected texts: nothing selected gives the message and no question; a
// "Nej" changes nothing; a "Ja" changes exactly the selected texts.
#include "base/core/text_settings_state.h"
#include "kuz/model/model.h"
#include "kuz/model/selected_texts.h"
#include "platform/fake_ui_port.h"

#include <gtest/gtest.h>

using namespace zov::base;
using zov::kuz::TextChange;
using zov::platform::FakeUiPort;
using zov::platform::UiCallKind;

TEST(ChangeSelectedTexts, NothingSelectedDoesNotAsk) {
    zov::kuz::Model model;
    model.addText()->txt = "a";
    FakeUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    EXPECT_EQ(changeSelectedTexts(model, TextChange::Size), 0);
    ASSERT_EQ(port.calls().size(), 1u);
    EXPECT_EQ(port.calls()[0].kind, UiCallKind::ShowError);
    EXPECT_EQ(port.calls()[0].text, "Der er ikke valgt tekster !");
    EXPECT_FALSE(model.dataChanged);
}

TEST(ChangeSelectedTexts, OnlySelectedTextsChange) {
    zov::kuz::Model model;
    auto* chosen = model.addText();
    auto* other = model.addText();
    chosen->selected = true;
    chosen->size = 100;
    other->size = 100;
    textSettings().size = 2500;
    textSettings().justification = 6;
    FakeUiPort port;
    zov::platform::ScopedUiPort scoped(port);
    port.answerAccept(false).answerAccept(true).answerAccept(true);
    EXPECT_EQ(changeSelectedTexts(model, TextChange::Size), 0);
    EXPECT_EQ(chosen->size, 100);
    EXPECT_EQ(changeSelectedTexts(model, TextChange::Size), 1);
    EXPECT_EQ(changeSelectedTexts(model, TextChange::Justification), 1);
    EXPECT_EQ(chosen->size, 2500);
    EXPECT_EQ(chosen->just, 6);
    EXPECT_EQ(other->size, 100);
    EXPECT_TRUE(model.dataChanged);
    EXPECT_EQ(port.calls()[0].text, "Ret valgte tekster ?");
}
