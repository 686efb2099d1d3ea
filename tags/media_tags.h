#pragma once

#include "tags/tag_form.h"

// The image and multimedia tags.
namespace Tags {

struct PictureFields
{
    QString url, altText, useMap, width, height, hspace, vspace, align;
};
QString buildPicture(const PictureFields &f);
TagForm pictureForm();

struct MapFields
{
    QString name;
};
QString buildMap(const MapFields &f);
TagForm mapForm();

struct SoundFields
{
    QString source, loop, delay;
};
QString buildSound(const SoundFields &f);
TagForm soundForm();

struct BgSoundFields
{
    QString source, loop;
};
QString buildBgSound(const BgSoundFields &f);
TagForm bgSoundForm();

struct EmbedFields
{
    QString source, width, height, hidden;
};
QString buildEmbed(const EmbedFields &f);
TagForm embedForm();

struct MovieFields
{
    QString url;
};
QString buildMovie(const MovieFields &f);
TagForm movieForm();

// Fields in screen order; the builder writes them in its own order.
struct MarqueeFields
{
    QString text, color, height, width, hspace, vspace, align, behavior, direction, scrollAmount,
        scrollDelay;
};
QString buildMarquee(const MarqueeFields &f);
TagForm marqueeForm();

} // namespace Tags
