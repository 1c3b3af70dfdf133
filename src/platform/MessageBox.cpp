/*
 * Shows a modal box over the active window, unless a MessageBoxCapture is alive; then the
 * innermost capture records the caption and text instead. Captures form a stack through outer_ and
 * a file-level pointer, so they must end in the reverse order of their creation.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MessageBoxCapture* activeCapture = nullptr;

QString programName()
{
    return QCoreApplication::applicationName();
}

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    if (MessageBoxCapture::record(caption, text))
        return;
    // Parented to the active window; with none, the box has no parent.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

void ShowErrorBox(const QString& text)
{
    showBox(QMessageBox::NoIcon, QStringLiteral("错误"), text);
}

void ShowMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, programName(), text);
}

void ShowExceptionBox(const QString& text)
{
    showBox(QMessageBox::Critical, programName(), text);
}

MessageBoxCapture::MessageBoxCapture() : outer_(activeCapture)
{
    activeCapture = this;
}

MessageBoxCapture::~MessageBoxCapture()
{
    activeCapture = outer_;
}

bool MessageBoxCapture::record(const QString& caption, const QString& text)
{
    if (!activeCapture)
        return false;
    // Only the innermost capture records; outer ones see nothing while it lives.
    activeCapture->shown_.push_back({caption, text});
    return true;
}

std::vector<QString> MessageBoxCapture::texts() const
{
    std::vector<QString> result;
    for (const ShownMessage& m : shown_)
        result.push_back(m.text);
    return result;
}
