#pragma once

class TFrameForm;

// Registers "FTP", which opens a new FTP window.
void registerFtpCommands(TFrameForm &frame);
