#include "tags/frame_tags.h"

namespace Tags {

using namespace Qt::Literals::StringLiterals;

QString buildFrameset(const FramesetFields &f)
{
    if (f.columns)
        return "<FRAMESET COLS=\"" + f.cols + "%\"></FRAMESET>";
    return "<FRAMESET ROWS=\"" + f.rows + "%\"></FRAMESET>";
}

DialogInfo framesetDialogInfo()
{
    // The dialog hands its text over itself; no hidden builder command.
    return {u"TFrameset"_s, u"Frameset"_s, {}};
}

QString buildFrame(const FrameFields &f)
{
    return "<FRAME NAME=\"" + f.name + "\" SRC=\"" + f.url + "\" MARGINWIDTH=\"" + f.marginWidth +
           "%\" MARGINHEIGHT=\"" + f.marginHeight + "%\" FRAMEBORDER=\"" + f.border +
           "\" SCROLLING=\"" + f.scrolling + "\">";
}

TagForm frameForm()
{
    return makeForm<FrameFields>(
        {u"TFrame"_s, u"Frame"_s, {}},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &FrameFields::name},
            {{u"URL"_s, Control::Edit, u"URL"_s}, &FrameFields::url},
            {{u"Scrolling"_s, Control::Combo, u"Scrolling"_s, {u"YES"_s, u"NO"_s, u"AUTO"_s}},
             &FrameFields::scrolling},
            {{u"Border"_s, Control::Spin, u"Border"_s, {}, u"1"_s}, &FrameFields::border},
            {{u"Margin Width"_s, Control::Spin, u"MarginWidth"_s, {}, u"100"_s, 0, 100, {}, u"%"_s},
             &FrameFields::marginWidth},
            {{u"Margin Height"_s,
              Control::Spin,
              u"MarginHeight"_s,
              {},
              u"100"_s,
              0,
              100,
              {},
              u"%"_s},
             &FrameFields::marginHeight},
        },
        buildFrame);
}

QString buildNoFrames(const NoFramesFields &f)
{
    return "<NOFRAMES>" + f.text + "</NOFRAMES>";
}

TagForm noFramesForm()
{
    return makeForm<NoFramesFields>({u"TNOFRAMES"_s, u"No Frames"_s, {}},
                                    {{{{}, Control::Memo, u"Memo1"_s}, &NoFramesFields::text}},
                                    buildNoFrames);
}

QString buildIFrame(const IFrameFields &f)
{
    return "<IFRAME NAME=\"" + f.name + "\" WIDTH=\"" + f.width + "%\" HEIGHT=\"" + f.height +
           "%\" SRC=\"" + f.url + "\"></IFRAME>";
}

TagForm iframeForm()
{
    return makeForm<IFrameFields>(
        {u"TIFrame"_s, u"IFrame"_s, u"Knap_IFrame"_s},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &IFrameFields::name},
            {{u"URL"_s, Control::File, u"URL"_s, {}, {}, 0, 100, u"All Files|*.*"_s},
             &IFrameFields::url},
            {{u"Width"_s, Control::Spin, u"Width"_s, {}, u"20"_s, 0, 100, {}, u"%"_s},
             &IFrameFields::width},
            {{u"Height"_s, Control::Spin, u"Height"_s, {}, u"20"_s, 0, 100, {}, u"%"_s},
             &IFrameFields::height},
        },
        buildIFrame);
}

} // namespace Tags
