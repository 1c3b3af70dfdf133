#pragma once
#include <QString>

#include <initializer_list>

// How one recording writer (history, alarm records, device logs) stands.
struct RecordingState {
    bool upToDate = true;      // everything it took is on its files
    bool recordsLost = false;  // it had to give records up, past its memory bound
};

// The text of the status bar's first panel over the writers' states: empty
// while every writer is up to date and none lost anything; otherwise whether
// writing fails now and whether records were lost. A failing write may have
// any cause, a full disk being only the likeliest, so the texts name none.
QString recordingStatusText(std::initializer_list<RecordingState> writers);
