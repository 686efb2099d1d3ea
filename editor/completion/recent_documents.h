#pragma once

class TFrameForm;

// File > Recent Files, in the frame's and every document's File menu, fed by
// every file a document window reads or saves under a new name; and the
// documents open when the frame closes, noted for the next start.
void registerRecentDocuments(TFrameForm &frame);

// At start without file arguments: reopens the documents open at the last
// exit, with their caret lines, unless the user switched that off. Files
// that cannot be read are named in one message.
void reopenLastDocuments(TFrameForm &frame);
