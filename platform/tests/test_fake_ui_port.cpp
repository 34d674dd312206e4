// The scripted port must answer exactly what the test scripted, in order, and make an
// unforeseen question visible instead of letting a test pass on a silent cancel.
#include "platform/fake_ui_port.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace zov::platform;
using namespace zov::platform::literals;

TEST(FakeUiPort, AnswersInScriptedOrderAndRecordsEveryCall) {
    FakeUiPort fake;
    fake.setFailureHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
    fake.answerAccept(true)
        .answerConfirm(ConfirmAnswer::No)
        .answerText("abc")
        .answerInteger(7)
        .answerReal(2.5)
        .answerChoice(1)
        .answerFile("/data/proj/punkter.kat")
        .answerCancel();
    {
        ScopedUiPort scope(fake);
        UiPort& port = ui();
        EXPECT_EQ(&port, &fake);
        EXPECT_TRUE(port.accept("Ret valgte tekster ?"_cp));
        EXPECT_EQ(port.confirm("Gem ændringer?"_cp), ConfirmAnswer::No);
        EXPECT_EQ(port.promptText("Indtast", " Ny Tekststørrelse: "_cp, "10"), "abc");
        EXPECT_EQ(port.promptInteger("Indtast", "Antal", 3), 7);
        EXPECT_EQ(port.promptReal("Indtast", "Kote", -999.999), 2.5);
        EXPECT_EQ(port.choose("Valg", {"a", "b", "c"}, 0), 1);
        EXPECT_EQ(port.selectFile(
                      FileRequest{"Punktkatalog", "/data/proj", "", "Katalog|*.kat", "kat", false}),
                  "/data/proj/punkter.kat");
        EXPECT_FALSE(port.promptText("Indtast", "Navn", ""));
        port.showError("Der er ikke valgt punkter !");
        port.showInfo("Info", "KUZ INFO");
        port.beginWait("Vent");
        EXPECT_TRUE(fake.waiting());
        port.processEvents();
        port.processEvents();
        port.endWait();
        port.setStatus(0, "Flyt valgte");
        port.setStatus(1, "Udpeg punkt");
        port.setStatus(0, "Info");
    }
    EXPECT_NE(&ui(), &fake) << "the scope puts the previous port back";

    EXPECT_TRUE(fake.errors().empty());
    EXPECT_EQ(fake.pendingAnswers(), 0u);
    ASSERT_EQ(fake.calls().size(), 15u);
    EXPECT_EQ(fake.calls()[0].kind, UiCallKind::Accept);
    EXPECT_EQ(fake.calls()[2].caption, "Indtast");
    EXPECT_EQ(fake.calls()[2].initial, "10");
    EXPECT_EQ(fake.calls()[4].initial, "-999.999");
    EXPECT_EQ(fake.calls()[5].items, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fake.calls()[6].file.defaultExtension, "kat");
    EXPECT_EQ(fake.texts(UiCallKind::ShowError),
              std::vector<std::string>{"Der er ikke valgt punkter !"});
    EXPECT_EQ(fake.calls()[9].caption, "KUZ INFO");
    EXPECT_EQ(fake.processEventsCount(), 2);
    EXPECT_FALSE(fake.waiting());
    EXPECT_EQ(fake.status(0), "Info");
    EXPECT_EQ(fake.status(1), "Udpeg punkt");
    EXPECT_EQ(fake.status(2), "");
}

TEST(FakeUiPort, UnscriptedQuestionsAreFaultsAndCancel) {
    FakeUiPort fake;
    std::vector<std::string> reported;
    fake.setFailureHandler([&](const std::string& fault) { reported.push_back(fault); });

    EXPECT_FALSE(fake.accept("Slet punkt ?"));
    EXPECT_EQ(fake.confirm("Gem?"), ConfirmAnswer::Cancel);
    fake.answerInteger(5);
    EXPECT_FALSE(fake.promptText("Indtast", "Navn", ""))
        << "an integer does not answer a text prompt";
    EXPECT_EQ(fake.pendingAnswers(), 1u);
    EXPECT_EQ(fake.promptInteger("Indtast", "Antal", 0), 5);
    fake.answerChoice(3);
    EXPECT_FALSE(fake.choose("Valg", {"a", "b"}, 0)) << "a choice outside the items";
    fake.endWait();

    ASSERT_EQ(fake.errors().size(), 5u);
    EXPECT_EQ(reported, fake.errors());
    EXPECT_NE(fake.errors()[0].find("unscripted question: accept \"Slet punkt ?\""),
              std::string::npos);
    EXPECT_NE(fake.errors()[2].find("another kind"), std::string::npos);
}

TEST(FakeUiPort, SilenceAnswerIsOptional) {
    FakeUiPort fake;
    fake.setFailureHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
    EXPECT_FALSE(fake.showErrorOfferingSilence("Fejl 1"));
    fake.answerSilenceErrors(true).answerAccept(true);
    EXPECT_TRUE(fake.showErrorOfferingSilence("Fejl 2"));
    EXPECT_FALSE(fake.showErrorOfferingSilence("Fejl 3"))
        << "the accept answer is not taken by an error box";
    EXPECT_TRUE(fake.accept("OK?"));
    EXPECT_TRUE(fake.calls()[0].silenceOffered);
    EXPECT_EQ(fake.texts(UiCallKind::ShowError),
              (std::vector<std::string>{"Fejl 1", "Fejl 2", "Fejl 3"}));
}
