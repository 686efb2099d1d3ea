#pragma once

#include "tags/tag_form.h"

// Frame markup: a frameset, one frame, a no-frames section and an inline frame.
namespace Tags {

// Rows or columns, one percentage; the frameset is written empty.
struct FramesetFields
{
    bool columns = false; // "Cols" checked
    QString rows, cols;
};
QString buildFrameset(const FramesetFields &f);
DialogInfo framesetDialogInfo();

struct FrameFields
{
    QString name, url, scrolling, border, marginWidth, marginHeight;
};
QString buildFrame(const FrameFields &f);
TagForm frameForm();

struct NoFramesFields
{
    QString text;
};
QString buildNoFrames(const NoFramesFields &f);
TagForm noFramesForm();

struct IFrameFields
{
    QString name, url, width, height;
};
QString buildIFrame(const IFrameFields &f);
TagForm iframeForm();

} // namespace Tags
