#pragma once

class TFrameForm;

// The help window command and the shared document-source window.
void registerPreviewCommands(TFrameForm &frame);
