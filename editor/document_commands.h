#pragma once

class TFrameForm;

// File, Edit and Help commands of the document window.
void registerDocumentCommands(TFrameForm &frame);
