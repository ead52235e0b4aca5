// The printer device over a real CUPS queue: a private cupsd with cups-pdf
// queues (tests/support/cups_fixture.h), reached through CUPS_SERVER, which
// every test sets to the one server of this program. Skipped where no
// private cupsd can run.

#include "platform/print/paper_codes.h"
#include "platform/print/qt_printer_device.h"
#include "support/cups_fixture.h"
#include "support/env_guard.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>

namespace {

// Paper numbers.
constexpr int k_letter = 1;
constexpr int k_legal = 5;

class QueueDevice : public OnCupsServer<::testing::Test> {
protected:
    void SetUp() override
    {
        OnCupsServer::SetUp();
        if (!ready())
            return;
        root = std::make_unique<TempRoot>();
        // The system's printers, not the test list.
        server->apply_to(env);
    }

    void TearDown() override
    {
        env.restore();
        root.reset();
        OnCupsServer::TearDown();
    }

    // A device with the named printer current.
    static void select(QtPrinterDevice& device, const QString& name)
    {
        const qsizetype at = device.printer_names().indexOf(name);
        ASSERT_GE(at, 0) << device.printer_names().join(", ").toStdString();
        ASSERT_TRUE(device.select_printer(static_cast<int>(at))) << device.last_error().toStdString();
    }

    static QImage grey_picture()
    {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(QColor(90, 90, 90));
        return picture;
    }

    std::unique_ptr<TempRoot> root;
    EnvGuard env;
};

TEST_F(QueueDevice, QueuesComeBeforeThePdfPrinterAndTheServersDefaultIsTheDefault)
{
    QString error;
    ASSERT_TRUE(server->add_queue_with_area("AnotherQueue", "Legal", "0 0 612 1008", error)) << error.toStdString();
    QtPrinterDevice device;
    EXPECT_EQ(device.printer_names(), (QStringList{"AnotherQueue", server->queue(), "Print to PDF"}));
    EXPECT_EQ(device.default_printer_index(), 1);
    // A new device starts on the default printer.
    EXPECT_EQ(device.device_name(), server->queue());
}

TEST_F(QueueDevice, PrintableAreaIsTheImageableAreaTurnedWithThePage)
{
    QString error;
    // Legal, printable inside "36 18 594 990" points of the upright sheet:
    // 0.5 in on the left, 0.25 in at the top, right and bottom.
    ASSERT_TRUE(server->add_queue_with_area("MarginQueue", "Legal", "36 18 594 990", error)) << error.toStdString();
    struct Case {
        const char* name;
        QString queue;
        int orientation;
        double width, height;  // twips
    } cases[] = {
        {"whole sheet, portrait", server->queue(), paper_codes::portrait, 12240, 20160},
        {"whole sheet, landscape", server->queue(), paper_codes::landscape, 20160, 12240},
        {"strips, portrait", "MarginQueue", paper_codes::portrait, 11160, 19440},
        {"strips, landscape", "MarginQueue", paper_codes::landscape, 19440, 11160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrinterDevice device;
        ASSERT_NO_FATAL_FAILURE(select(device, c.queue));
        ASSERT_TRUE(device.set_paper_size(k_legal)) << device.last_error().toStdString();
        ASSERT_TRUE(device.set_orientation(c.orientation)) << device.last_error().toStdString();
        EXPECT_NEAR(device.scale_width(), c.width, 1);
        EXPECT_NEAR(device.scale_height(), c.height, 1);
        // The order of the set-up steps does not matter.
        ASSERT_TRUE(device.set_paper_size(k_letter));
        ASSERT_TRUE(device.set_paper_size(k_legal));
        EXPECT_NEAR(device.scale_width(), c.width, 1);
        EXPECT_NEAR(device.scale_height(), c.height, 1);
    }
}

TEST_F(QueueDevice, DocumentGoesToTheQueueAsOneJob)
{
    QtPrinterDevice device;
    ASSERT_NO_FATAL_FAILURE(select(device, server->queue()));
    ASSERT_TRUE(device.set_paper_size(k_letter));
    ASSERT_TRUE(device.paint_picture(grey_picture(), 1440, 1440, 2880, 2880));
    ASSERT_TRUE(device.end_doc()) << device.last_error().toStdString();
    // A queue writes no file of ours.
    EXPECT_TRUE(device.last_output_file().isEmpty());
    EXPECT_TRUE(server->wait_for_jobs());
    EXPECT_EQ(server->completed_jobs().size(), 1);
    EXPECT_EQ(server->output_files().size(), 1);
}

TEST_F(QueueDevice, QueueThatCannotTakeTheDocumentFailsNamingThePrinter)
{
    struct Case {
        const char* name;
        std::function<void()> break_queue;
        const char* reason;
    } cases[] = {
        {"stopped queue", [] { server->client("cupsdisable", {server->queue()}); }, "is stopped"},
        // The print system goes away after the document was begun.
        {"print system gone", [] { server->kill_daemon(); }, "cannot be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrinterDevice device;
        ASSERT_NO_FATAL_FAILURE(select(device, server->queue()));
        ASSERT_TRUE(device.paint_picture(grey_picture(), 0, 0, 1440, 1440));
        c.break_queue();
        EXPECT_FALSE(device.end_doc());
        EXPECT_TRUE(device.last_error().contains('"' + server->queue() + '"')) << device.last_error().toStdString();
        EXPECT_TRUE(device.last_error().contains(c.reason)) << device.last_error().toStdString();
        // Nothing is left open, and nothing reached the queue.
        EXPECT_FALSE(device.document_open());
        QString error;
        ASSERT_TRUE(server->reset(error)) << error.toStdString();
        EXPECT_TRUE(server->completed_jobs().isEmpty());
        EXPECT_TRUE(server->output_files().isEmpty());
    }
}

}  // namespace
