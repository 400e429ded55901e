/*
 * Answers questions about languages whose names are joined by "-", while the locale table joins
 * them by "_". Names are therefore translated on the way in and out of the lookups.
 */
#include <crux/locale/lang.h>

#include "locale/lookup.h"

#include <algorithm>
#include <iterator>

namespace crux::lang {
namespace {

// Whole LCIDs are compared, not just their language part, so a further variant of these languages
// counts only once it is listed.
constexpr unsigned int kCJKLocales[] = {
    0x0011, 0x0411,                                                 // Japanese
    0x0012, 0x0412, 0x0812,                                         // Korean
    0x0004, 0x0404, 0x0804, 0x0c04, 0x1004, 0x1404, 0x7804, 0x7c04, // Chinese
};

} // namespace

QString toName(unsigned int lcid, const QString& def)
{
    const locale::LocaleRecord* row = locale::findLocaleByLCID(lcid);
    QString name = row ? locale::nameOf(*row) : def;
    // The default is rewritten too: a `def` of "en_US" comes back as "en-US". `name` is a copy, so
    // the table's shared name stays as it is.
    return name.replace(u'_', u'-');
}

unsigned int toLCID(const QString& name, unsigned int def)
{
    const locale::LocaleRecord* row = locale::findLocaleByName(QString(name).replace(u'-', u'_'));
    return row ? row->lcid : def;
}

QString script(unsigned int lcid, const QString& def)
{
    const locale::LocaleRecord* row = locale::findLocaleByLCID(lcid);
    // A row with an empty script gives `def`, just like an unknown LCID.
    return row && *row->script ? QString::fromLatin1(row->script) : def;
}

bool isUseCJKScript(unsigned int lcid)
{
    return std::find(std::begin(kCJKLocales), std::end(kCJKLocales), lcid) != std::end(kCJKLocales);
}

char nameSeparator()
{
    return '-';
}

} // namespace crux::lang
