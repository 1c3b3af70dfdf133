// The export dialog over the window's open file: its range, its refusals
// and the file it writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "history/DateTimePicker.h"
#include "history/Form1.h"
#include "history/Form2.h"
#include "platform/Conversions.h"
#include "platform/FileDialog.h"
#include "support/AlarmRecordBytes.h"
#include "support/ChildProcess.h"
#include "support/ExportText.h"
#include "support/FifoWatchdog.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/HistoryDriver.h"
#include "support/ModalDialog.h"
#include "support/WindowDriver.h"

namespace {

// The dialog's label gives this file's range as 09:05:00 to 09:15:00, so the cases below treat 0
// to 600 seconds from the start as inside the file and anything beyond as outside it.
const HistoryFileSpec Spec{.channels = 4, .records = 10};  // 10 minutes from 09:05

// The lines of an export of the whole file.
std::vector<ExportLine> everyRecord()
{
    // Each line pairs record index k with its offset of 60 * k seconds, for k = 0 to 9; for
    // example, record 3 sits 180 seconds in.
    std::vector<ExportLine> lines;
    for (int k = 0; k < Spec.records; ++k)
        lines.push_back({k, 60.0 * k});
    return lines;
}

// Each test starts from a fresh fixture with h.nx written, opened and given an alias, so no test
// sees another's exports or answers.
class ExportDialog : public testing::Test {
protected:
    // The alias is no name the export writes.
    void SetUp() override
    {
        w.open(w.write("h.nx", Spec));
        // The header's names must stay in the export: the Python test expects the heading for
        // channel 1 to be its header name, not this alias.
        w.setAlias(1, QStringLiteral("进口"));
    }

    // Sets a picker pair to t: the date picker on t's date at another time
    // of day, the time picker on t's time of day at another date.
    static void setPickers(DateTimePicker* date, DateTimePicker* time, TDateTime t)
    {
        // Neither picker alone holds t: for t = 2018-10-18 09:07, the date picker gets 2018-10-18
        // at 0.9 of a day (21:36) and the time picker gets 2018-10-15 09:07, so only the date of
        // one combined with the time of the other gives t back.
        date->setValue(std::floor(t) + 0.9);
        time->setValue(t - 3);
    }
    // The range is given in seconds from the file's start, converted through secondsAfter, and
    // each picker pair is found by its object name on the form.
    static void setRange(TForm2& form2, double startSeconds, double endSeconds)
    {
        setPickers(widget<DatePicker>(form2, "DateTimePicker_histr_startdate"),
                   widget<TimePicker>(form2, "DateTimePicker_histr_starttime"), secondsAfter(Spec, startSeconds));
        setPickers(widget<DatePicker>(form2, "DateTimePicker_histr_enddate"),
                   widget<TimePicker>(form2, "DateTimePicker_histr_endtime"), secondsAfter(Spec, endSeconds));
    }
    HistoryDriver w;
};

// The button opens the dialog on the file's range; an export as the
// dialog stands takes every record, the channels shown, under the
// header's names, and the dialog stays for another.
TEST_F(ExportDialog, ExportsTheFileAsTheDialogOpens)
{
    // Clicking row 2's box turns channel 2 off; channelsShown below expects it left out of the
    // export and the other three kept.
    w.rowCheckBox(2)->click();
    // inExportDialog runs the lambda while the dialog is up and returns whether it was shown,
    // hence the ASSERT after it.
    const bool shown = w.inExportDialog([&](TForm2& form2) {
        EXPECT_EQ(form2.windowTitle(), QStringLiteral("输入时间范围"));
        EXPECT_EQ(widget<QLabel>(form2, "Label_histr_timerange")->text(),
                  QStringLiteral("有效时间范围：18-10-18 09:05:00 至 18-10-18 09:15:00         "));
        // Each picker of a pair holds the whole start or end value, not only its own date or time
        // part.
        EXPECT_EQ(widget<DatePicker>(form2, "DateTimePicker_histr_startdate")->value(), Spec.start);
        EXPECT_EQ(widget<TimePicker>(form2, "DateTimePicker_histr_starttime")->value(), Spec.start);
        EXPECT_EQ(widget<DatePicker>(form2, "DateTimePicker_histr_enddate")->value(), historyFileEnd(Spec));
        EXPECT_EQ(widget<TimePicker>(form2, "DateTimePicker_histr_endtime")->value(), historyFileEnd(Spec));
        EXPECT_EQ(widget<QLabel>(form2, "Label1")->text(), QStringLiteral("开始时间： "));
        EXPECT_EQ(widget<QLabel>(form2, "Label2")->text(), QStringLiteral("结束时间："));
        EXPECT_EQ(widget<QLabel>(form2, "Label3")->text(), QStringLiteral("采样频率："));
        EXPECT_EQ(widget<QLineEdit>(form2, "Edit1")->text(), QStringLiteral("0"));
        EXPECT_EQ(widget<QPushButton>(form2, "Button1")->text(), QStringLiteral("导 出 数 据"));
        EXPECT_EQ(widget<QProgressBar>(form2, "CGauge1")->size(), QSize(257, 20));

        // Each click takes the next answer in turn: "out" has no extension, and "again.xls" has
        // one.
        FileDialogAnswers answers{QString::fromStdString(w.dir.file("out")),
                                  QString::fromStdString(w.dir.file("again.xls"))};
        widget<QPushButton>(form2, "Button1")->click();
        // After an export the gauge's maximum is the record count, 10, and its value is back at 0.
        EXPECT_EQ(widget<QProgressBar>(form2, "CGauge1")->maximum(), 10);
        EXPECT_EQ(widget<QProgressBar>(form2, "CGauge1")->value(), 0);
        widget<QPushButton>(form2, "Button1")->click();
        // The dialog stays open after an export, so the second click runs a second export without
        // reopening it.
        EXPECT_TRUE(form2.isVisible());
    });
    ASSERT_TRUE(shown);
    // One completion box comes from each of the two exports.
    EXPECT_EQ(w.boxes.texts(), (std::vector<QString>(2, QStringLiteral("数据导出完成！"))));
    const std::uint8_t channelsShown[] = {1, 1, 0, 1};
    const std::string expected = expectedExport(Spec, everyRecord(), channelsShown);
    // "out" becomes out.xls, and both files must hold the same bytes.
    EXPECT_EQ(readFileBytes(w.dir.file("out.xls")), expected) << "named with the default extension";
    EXPECT_EQ(readFileBytes(w.dir.file("again.xls")), expected);
}

// skip is the text typed into Edit1; message is the one box each case expects.
struct RefusalCase {
    const char* name;
    double startSeconds, endSeconds;  // the file spans 0 to 600
    const char* skip;
    const char* message;
};

// A range outside the file, backwards, or a negative skip is refused before
// anything is read or asked; the date pickers keep the date and time put
// together.
TEST_F(ExportDialog, RefusesBadRangesAndSkipsBeforeAskingForAFile)
{
    // Each case breaks one rule: 120 is after 60, -60 is before 0, 660 is past 600, and -1 is a
    // negative skip.
    const std::vector<RefusalCase> cases = {
        {"start after end", 120, 60, "0", "时间范围不正确！"},
        {"start before the file", -60, 300, "0", "时间范围不正确！"},
        {"end after the file", 0, 660, "0", "时间范围不正确！"},
        {"a negative skip", 0, 600, "-1", "采样频率不能小于0!"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes are cleared and the dialog reopened for each case, so each case expects exactly
        // its own message.
        w.boxes.clear();
        EXPECT_TRUE(w.inExportDialog([&](TForm2& form2) {
            setRange(form2, c.startSeconds, c.endSeconds);
            widget<QLineEdit>(form2, "Edit1")->setText(QString::fromUtf8(c.skip));
            FileDialogAnswers answers{QString::fromStdString(w.dir.file("out.xls"))};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QString::fromUtf8(c.message)});
            // asked() of 0 shows that validation ran before any save dialog was offered.
            EXPECT_EQ(answers.asked(), 0);
            EXPECT_FALSE(std::filesystem::exists(w.dir.file("out.xls")));
            // The start date picker reads back the combined start, so a refusal still leaves the
            // date and time merged into it.
            EXPECT_EQ(widget<DatePicker>(form2, "DateTimePicker_histr_startdate")->value(),
                      secondsAfter(Spec, c.startSeconds));
        }));
    }

    EXPECT_TRUE(w.inExportDialog([&](TForm2& form2) {
        setRange(form2, 0, 600);
        widget<QLineEdit>(form2, "Edit1")->setText(QStringLiteral("1x"));
        FileDialogAnswers answers{QString::fromStdString(w.dir.file("out.xls"))};
        // Button1Click is called directly so that EXPECT_THROW can catch the EConvertError the
        // text "1x" raises; even then no file name is asked for and nothing is written.
        EXPECT_THROW(form2.Button1Click(), EConvertError);
        EXPECT_EQ(answers.asked(), 0);
        EXPECT_FALSE(std::filesystem::exists(w.dir.file("out.xls")));
    }));
}

// What comes of the save dialog and of the file it names.
TEST_F(ExportDialog, ReportsAFileThatCannotBeCreatedOrWrittenWhole)
{
    const bool shown = w.inExportDialog([&](TForm2& form2) {
        setRange(form2, 0, 600);
        {
            // An empty answer is a cancelled save dialog: one question asked, and no box shown.
            FileDialogAnswers cancelled{QString()};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_TRUE(w.boxes.shown().empty());
            EXPECT_EQ(cancelled.asked(), 1);
        }
        {
            // The folder "no" is never made by the test, so the file cannot be created.
            FileDialogAnswers answers{QString::fromStdString(w.dir.file("no/out.xls"))};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("无法创建导出文件!")});
        }
        w.boxes.clear();
        {
            FileDialogAnswers answers{QString::fromStdString(w.dir.file("out.xls"))};
            // While the FullDisk object is alive, the file opens but cannot be written whole, so
            // the write-failure message is expected rather than the create message.
            FullDisk disk(200);
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("导出文件写入失败!")});
        }
    });
    EXPECT_TRUE(shown);
}

// The month folder holds the station's alarm records, named like the
// history file with ".xls": an export replaces such a file only after a Yes.
TEST_F(ExportDialog, ReplacesAnExistingFileOnlyWhenTheUserSaysYes)
{
    const std::string alarms = w.dir.file("h.xls");
    // The alarm rows stand in for a real alarm file that an export could overwrite; it is named
    // like the history file, with .xls.
    const std::string rows = alarmRecordBytes({"锅炉温度0", "上限报警", "18-10-18", "09:05:00", "09:06:00"});
    writeFileBytes(alarms, rows);
    const bool shown = w.inExportDialog([&](TForm2& form2) {
        setRange(form2, 0, 600);
        {
            // The second, empty answer is the save dialog asked again after the No, here
            // cancelled.
            FileDialogAnswers answers{QString::fromStdString(alarms), QString()};
            ReplaceFileAnswers replace{false};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(replace.asked(), 1);
            EXPECT_EQ(answers.asked(), 2) << "No returns to the dialog, here cancelled";
            EXPECT_TRUE(w.boxes.shown().empty());
            EXPECT_TRUE(readFileBytes(alarms) == rows);
        }
        {
            // "h" has no extension; the replace question is still asked once, so the extension is
            // added before checking whether the file exists.
            FileDialogAnswers answers{QString::fromStdString(w.dir.file("h"))};
            ReplaceFileAnswers replace{true};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(replace.asked(), 1) << "asked for the name with its extension";
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("数据导出完成！")});
            const std::uint8_t all[] = {1, 1, 1, 1};
            // Every channel is written here because this test clicked no row box.
            EXPECT_EQ(readFileBytes(alarms), expectedExport(Spec, everyRecord(), all));
        }
        w.boxes.clear();
        // The history file's bytes are kept so the check below can show that even a Yes leaves it
        // unchanged and gets the create message.
        const std::string history = readFileBytes(w.dir.file("h.nx"));
        {
            FileDialogAnswers answers{QString::fromStdString(w.dir.file("h.nx"))};
            ReplaceFileAnswers replace{true};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("无法创建导出文件!")});
            EXPECT_TRUE(readFileBytes(w.dir.file("h.nx")) == history) << "the history file is never replaced";
        }
    });
    EXPECT_TRUE(shown);
}

// An export onto a FIFO never waits for a reader, and never writes into
// one: it is a file that cannot be created.
TEST_F(ExportDialog, RefusesAFifoWithoutWaitingOnIt)
{
    const std::string target = w.dir.file("fifo.xls");
    FifoWatchdog fifo(target, FifoWatchdog::Opener::Writer);
    const bool shown = w.inExportDialog([&](TForm2& form2) {
        setRange(form2, 0, 600);
        {
            FileDialogAnswers answers{QString::fromStdString(target)};
            ReplaceFileAnswers replace{true};
            widget<QPushButton>(form2, "Button1")->click();
            // A released watchdog would mean the export's open had blocked on the FIFO.
            EXPECT_FALSE(fifo.released()) << "the export waited for a reader";
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("无法创建导出文件!")});
        }
        w.boxes.clear();
        // With a non-blocking reader on it, a writer's open of the FIFO would no longer block or
        // fail, so the refusal that follows comes from the file being a FIFO.
        const int reader = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        {
            FileDialogAnswers answers{QString::fromStdString(target)};
            ReplaceFileAnswers replace{true};
            widget<QPushButton>(form2, "Button1")->click();
            EXPECT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("无法创建导出文件!")})
                << "with a reader on it";
        }
        char byte;
        // A read of 0 is end of file: no writer holds the FIFO and no byte was put into it.
        EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing reached the reader";
        close(reader);
    });
    EXPECT_TRUE(shown);
}

// Qt's own save dialog asks the question; a No leaves it open and the file
// as it was.
TEST_F(ExportDialog, QtsSaveDialogAsksBeforeReplacingAFile)
{
    const std::string alarms = w.dir.file("h.xls");
    writeFileBytes(alarms, "alarm rows");
    QString question;
    QStringList filters;
    bool leftOpen = false;
    // These handlers answer Qt's own dialogs as they appear. The message box is the overwrite
    // question, answered No.
    whenShown<QMessageBox>([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::No)->click();
    });
    // The path is typed into Qt's file name field before pressing Save. After the No, the dialog
    // is still visible, and it is then rejected so the export is cancelled.
    whenShown<QFileDialog>([&](QFileDialog& save) {
        filters = save.nameFilters();
        type(save, "fileNameEdit", QString::fromStdString(alarms));
        save.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        leftOpen = save.isVisible();
        if (leftOpen)
            save.reject();
    });
    EXPECT_TRUE(w.inExportDialog([&](TForm2& form2) {
        setRange(form2, 0, 600);
        widget<QPushButton>(form2, "Button1")->click();
    }));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Excel文件 (*.xls)")});
    EXPECT_TRUE(question.contains(QStringLiteral("h.xls"))) << question.toStdString();
    EXPECT_TRUE(leftOpen);
    // The cancel shows no box, and the alarm file keeps its bytes.
    EXPECT_TRUE(w.boxes.shown().empty());
    EXPECT_EQ(readFileBytes(alarms), "alarm rows");
}

// A program the project did not write reads the export back: Python's csv
// module, TAB-separated and GBK, finds the heading and the values.
TEST_F(ExportDialog, PythonsCsvModuleReadsTheExport)
{
    EXPECT_TRUE(w.inExportDialog([&](TForm2& form2) {
        // 120 to 240 seconds takes the records at 09:07, 09:08 and 09:09, the three data rows
        // expected below.
        setRange(form2, 120, 240);
        FileDialogAnswers answers{QString::fromStdString(w.dir.file("out.xls"))};
        widget<QPushButton>(form2, "Button1")->click();
    }));
    ASSERT_EQ(w.boxes.texts(), std::vector<QString>{QStringLiteral("数据导出完成！")});

    ChildProcess python({"/usr/bin/python3", TEST_SOURCE_DIR "/history/read_export.py", w.dir.file("out.xls")});
    // The script's output is read only once its last line is END.
    ASSERT_TRUE(python.waitFor([](const auto& lines) { return !lines.empty() && lines.back().text == "END"; }));
    std::vector<QStringList> rows;
    // Each line before END is a JSON array of one row's fields, turned into a QStringList.
    for (const ChildProcess::Line& line : python.lines()) {
        if (line.text == "END")
            break;
        QStringList fields;
        for (const QJsonValue field : QJsonDocument::fromJson(QByteArray::fromStdString(line.text)).array())
            fields.append(field.toString());
        rows.push_back(fields);
    }
    // Every row ends in an empty field, so each line of the export ends with a TAB. Channel 1's
    // heading is the header name, not the alias set in SetUp.
    const std::vector<QStringList> expected = {
        {QStringLiteral("时间"), QStringLiteral("锅炉温度0"), QStringLiteral("锅炉温度1"), QStringLiteral("锅炉温度2"),
         QStringLiteral("锅炉温度3"), QString()},
        {QStringLiteral("18-10-18 09:07:00"), "2", "2.25", "2.5", "2.75", QString()},
        {QStringLiteral("18-10-18 09:08:00"), "3", "3.25", "3.5", "3.75", QString()},
        {QStringLiteral("18-10-18 09:09:00"), "4", "4.25", "4.5", "4.75", QString()},
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
