// Varevu's one request slot on its own: the catalogue request holds it
// until its answer, a cover's road that starts meanwhile waits behind it
// (or ends without touching it), and a held cover's request goes only once
// the catalogue is over.

#include "library/transfer_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class TransferStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset_transfer_state(); }
    void TearDown() override { reset_transfer_state(); }
};

TEST_F(TransferStateTest, CatalogueKeepsTheSlotWhateverCoverRoadStartsOrEndsBesideIt)
{
    struct Case {
        const char* name;
        std::function<void(TransferSlot&)> beside;  // after the catalogue's request was sent
        TransferState road;                         // the cover's road afterwards
        bool held;
    } cases[] =
        {
            {"a job's row whose cover is on disk, ended",
             [](TransferSlot& s) {
        s.take(TransferState::batch_row, 1);
        s.end();
             },
             TransferState::idle, false},
            {"a job's row to fetch, held",
             [](TransferSlot& s) {
        s.take(TransferState::batch_row, 2);
        s.hold_cover();
             },
             TransferState::batch_row, true},
      {"the Download button pressed meanwhile", [](TransferSlot& s) { s.hold_cover(); }, TransferState::cover, true},
      {"a held cover cancelled",
       [](TransferSlot& s) {
        s.take(TransferState::cover);
        s.hold_cover();
        s.drop_waiting();
       },
       TransferState::idle, false},
        {"a held row whose job was cleared",
         [](TransferSlot& s) {
        s.take(TransferState::batch_row, 3);
        s.hold_cover();
        s.disown_job();
         },
         TransferState::cover, true},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_transfer_state();
        TransferSlot& slot = transfer_slot();
        slot.take(TransferState::catalogue);
        const QString mark = slot.send();
        ASSERT_FALSE(mark.isEmpty());

        c.beside(slot);
        EXPECT_TRUE(slot.serves_catalogue());
        EXPECT_EQ(slot.state(), TransferState::catalogue);
        // The catalogue's answer is still taken as its own.
        EXPECT_EQ(slot.mark(), mark);
        EXPECT_TRUE(slot.answers(mark));
        EXPECT_EQ(slot.cover_road(), c.road);
        EXPECT_EQ(slot.cover_held(), c.held);
    }
}

TEST_F(TransferStateTest, HeldCoverHoldsTheSlotOnceTheCatalogueIsOverAndIsReleasedOnce)
{
    TransferSlot& slot = transfer_slot();
    slot.take(TransferState::catalogue);
    slot.send();
    slot.take(TransferState::batch_row, 2);
    slot.name_title("Night Train");
    slot.hold_cover();

    slot.end_catalogue();
    EXPECT_FALSE(slot.serves_catalogue());
    EXPECT_EQ(slot.state(), TransferState::batch_row);
    EXPECT_EQ(slot.job_row(), 2);
    EXPECT_EQ(slot.cover_road(), TransferState::batch_row);
    EXPECT_EQ(slot.title(), "Night Train");
    // No mark until its own request is sent.
    EXPECT_TRUE(slot.mark().isEmpty());
    EXPECT_TRUE(slot.release_held());
    EXPECT_FALSE(slot.release_held());

    // Its own request and answer, then the slot is free.
    const QString mark = slot.send();
    EXPECT_TRUE(slot.answers(mark));
    EXPECT_FALSE(slot.answers(mark + "x"));
    slot.end();
    EXPECT_EQ(slot.state(), TransferState::idle);
}

TEST_F(TransferStateTest, NothingIsHeldWithoutTheCatalogue)
{
    TransferSlot& slot = transfer_slot();
    slot.take(TransferState::cover);
    slot.hold_cover();
    EXPECT_FALSE(slot.cover_held());
    EXPECT_EQ(slot.cover_road(), TransferState::cover);
    // end_catalogue leaves a cover's road alone.
    slot.end_catalogue();
    EXPECT_EQ(slot.state(), TransferState::cover);
    slot.end();
    EXPECT_EQ(slot.state(), TransferState::idle);
    EXPECT_FALSE(slot.serves_catalogue());
}

TEST_F(TransferStateTest, CoverRoadBehindTheCatalogueGoesUnderItsOwnTitle)
{
    TransferSlot& slot = transfer_slot();
    slot.take(TransferState::catalogue);
    slot.send();
    // A held row that was cancelled named its title.
    slot.take(TransferState::batch_row, 1);
    slot.name_title("Held Title");
    slot.hold_cover();
    slot.drop_waiting();
    // The next road behind the catalogue names none of its own yet.
    slot.take(TransferState::batch_row, 1);
    EXPECT_TRUE(slot.title().isEmpty());
}

}  // namespace
