#pragma once
// While a hold lives, a database file whose last database closes stays attached to the connection, idle, and the
// next database to open it takes it up again without the file's schema being read again (the start-up closes and
// opens the same files several times). Idle files are detached when the last hold ends, and whenever the connection
// tidies its idle attachments: a check whether a file is in use, a file replaced, too many files attached.

class TAttachmentHold {
 public:
  TAttachmentHold();
  ~TAttachmentHold();
  TAttachmentHold(const TAttachmentHold&) = delete;
  TAttachmentHold& operator=(const TAttachmentHold&) = delete;
};
