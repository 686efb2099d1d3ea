#include "tags/media_tags.h"

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList loopItems = {u"INFINITE"_s};

} // namespace

QString buildPicture(const PictureFields &f)
{
    // The "#" is written even without a map name: a page author fills it in later.
    return "<IMG SRC=\"" + f.url + "\" ALT=\"" + f.altText + "\" USEMAP=\"#" + f.useMap +
           "\" WIDTH=\"" + f.width + "\" HEIGHT=\"" + f.height + "\" HSPACE=\"" + f.hspace +
           "\" VSPACE=\"" + f.vspace + "\" ALIGN=\"" + f.align + "\">";
}

TagForm pictureForm()
{
    Field width{u"Width"_s, Control::Spin, u"Width"_s, {}, u"0"_s};
    width.maximum = Unbounded;
    Field height{u"Height"_s, Control::Spin, u"Height"_s, {}, u"0"_s};
    height.maximum = Unbounded;
    Field url{u"URL"_s, Control::File, u"URL"_s};
    url.filter = u"Gif Files|*.gif|All Files|*.*"_s;
    return makeForm<PictureFields>(
        {u"TPicture"_s, u"Picture"_s, u"Knap_Picture"_s},
        {
            {url, &PictureFields::url},
            {{u"Alt. Text"_s, Control::Edit, u"ALTText"_s}, &PictureFields::altText},
            {{u"Use Map"_s, Control::Edit, u"Map"_s}, &PictureFields::useMap},
            {width, &PictureFields::width},
            {height, &PictureFields::height},
            {{u"HSpace"_s, Control::Spin, u"Hspace"_s, {}, u"0"_s}, &PictureFields::hspace},
            {{u"VSpace"_s, Control::Spin, u"VSpace"_s, {}, u"0"_s}, &PictureFields::vspace},
            {{u"Align"_s,
              Control::Combo,
              u"Align"_s,
              {u"left"_s, u"right"_s, u"top"_s, u"middle"_s, u"bottom"_s}},
             &PictureFields::align},
        },
        buildPicture);
}

QString buildMap(const MapFields &f)
{
    return "<MAP NAME=\"" + f.name + "\">";
}

TagForm mapForm()
{
    return makeForm<MapFields>({u"TMap"_s, u"Map"_s, u"Knap_Map"_s},
                               {{{u"Map Name"_s, Control::Edit, u"MapName"_s}, &MapFields::name}},
                               buildMap);
}

QString buildSound(const SoundFields &f)
{
    return "<SOUND SRC=\"" + f.source + "\" LOOP=\"" + f.loop + "\" DELAY=\"" + f.delay + "\">";
}

TagForm soundForm()
{
    Field delay{u"Delay"_s, Control::Spin, u"Delay"_s, {}, u"0"_s};
    delay.suffix = u"(Delay in seconds before the sound plays)"_s;
    return makeForm<SoundFields>(
        {u"TSound"_s, u"Sound"_s, u"Knap_Sound"_s},
        {
            {{u"Source"_s, Control::File, u"Source"_s}, &SoundFields::source},
            {{u"Loop"_s, Control::Combo, u"Loop"_s, loopItems}, &SoundFields::loop},
            {delay, &SoundFields::delay},
        },
        buildSound);
}

QString buildBgSound(const BgSoundFields &f)
{
    return "<BGSOUND SRC=\"" + f.source + "\" LOOP=\"" + f.loop + "\">";
}

TagForm bgSoundForm()
{
    return makeForm<BgSoundFields>(
        {u"TBGSound"_s, u"BG Sound"_s, u"Knap_BgSound"_s},
        {
            {{u"Source"_s, Control::File, u"Source"_s}, &BgSoundFields::source},
            {{u"Loop"_s, Control::Combo, u"Loop"_s, loopItems}, &BgSoundFields::loop},
        },
        buildBgSound);
}

QString buildEmbed(const EmbedFields &f)
{
    return "<EMBED SRC=\"" + f.source + "\" WIDTH=\"" + f.width + "\" HEIGHT=\"" + f.height +
           "\" HIDDEN=\"" + f.hidden + "\">";
}

TagForm embedForm()
{
    return makeForm<EmbedFields>(
        {u"TEmbed"_s, u"Embed"_s, u"Knap_Embed"_s},
        {
            {{u"Source"_s, Control::File, u"Source"_s}, &EmbedFields::source},
            {{u"Width"_s, Control::Spin, u"Width"_s, {}, u"0"_s}, &EmbedFields::width},
            {{u"Height"_s, Control::Spin, u"Height"_s, {}, u"0"_s}, &EmbedFields::height},
            {{u"Hidden"_s, Control::Combo, u"Hidden"_s, {u"True"_s, u"False"_s}},
             &EmbedFields::hidden},
        },
        buildEmbed);
}

QString buildMovie(const MovieFields &f)
{
    return "<IMG DYNSRC=\"" + f.url + "\" LOOP=\"infinite\" START=\"fileopen\">";
}

TagForm movieForm()
{
    return makeForm<MovieFields>({u"TMovie"_s, u"Movie"_s, u"Knap_Movie"_s},
                                 {{{u"URL"_s, Control::File, u"URL"_s}, &MovieFields::url}},
                                 buildMovie);
}

QString buildMarquee(const MarqueeFields &f)
{
    return "<MARQUEE BGCOLOR=\"" + f.color + "\" WIDTH=\"" + f.width + "\" HEIGHT=\"" + f.height +
           "\" VSPACE=\"" + f.vspace + "\" HSPACE=\"" + f.hspace + "\" ALIGN=\"" + f.align +
           "\" DIRECTION=\"" + f.direction + "\" SCROLLAMOUNT=\"" + f.scrollAmount +
           "\" SCROLLDELAY=\"" + f.scrollDelay + "\" BEHAVIOR=\"" + f.behavior + "\">" + f.text +
           "</MARQUEE>";
}

TagForm marqueeForm()
{
    using M = MarqueeFields;
    return makeForm<M>(
        {u"TMarquee"_s, u"Marquee"_s, u"Knap_Marquee"_s},
        {
            {{u"Scrolling Text"_s, Control::Edit, u"Edit1"_s}, &M::text},
            {{u"Color"_s, Control::Colour, u"color"_s}, &M::color},
            {{u"Height"_s, Control::Spin, u"Height"_s, {}, u"0"_s}, &M::height},
            {{u"Width"_s, Control::Spin, u"Width"_s, {}, u"0"_s}, &M::width},
            {{u"HSpace"_s, Control::Spin, u"Hspace"_s, {}, u"0"_s}, &M::hspace},
            {{u"VSpace"_s, Control::Spin, u"VSpace"_s, {}, u"0"_s}, &M::vspace},
            {{u"Align"_s, Control::Combo, u"Align"_s, {u"TOP"_s, u"MIDDLE"_s, u"BOTTOM"_s}},
             &M::align},
            {{u"Behavior"_s,
              Control::Combo,
              u"Behavior"_s,
              {u"SCROLL"_s, u"SLIDE"_s, u"ALTERNATE"_s}},
             &M::behavior},
            {{u"Direction"_s, Control::Combo, u"Direction"_s, {u"LEFT"_s, u"RIGHT"_s}},
             &M::direction},
            {{u"Scroll Amount"_s, Control::Spin, u"Sa"_s, {}, u"0"_s}, &M::scrollAmount},
            {{u"Scroll Delay"_s, Control::Spin, u"Sd"_s, {}, u"0"_s}, &M::scrollDelay},
        },
        buildMarquee);
}

} // namespace Tags
