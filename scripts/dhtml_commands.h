#pragma once

class TFrameForm;

// The "DHTML" menu: the animation builder, the two sample libraries with
// their builders (Knap_DHTML, Knap_DHTML1) and the six assistants.
void registerDhtmlCommands(TFrameForm &frame);
