// The input is an XML file of the settings registry. When it is none, it is taken for a key's name,
// a value's name and a text, with '|' between them.

#include "fuzzing.h"

#include "compat/registry/cfgformat.h"

namespace crux::fuzz {
namespace {

QSettings::SettingsMap settingIfAccepted(const QString& input)
{
    const QString group = input.section('|', 0, 0).remove('/');
    const QString name = input.section('|', 1, 1).remove('/');
    const QString text = input.section('|', 2);
    if (group.isEmpty() || !cfgformat::canHoldText(group) || !cfgformat::canHoldValueName(name)
        || !cfgformat::canHoldText(text))
        return {};
    return {{group + '/' + name, text}};
}

} // namespace

void fuzzOne(const QByteArray& input)
{
    std::optional<QSettings::SettingsMap> settings = cfgformat::read(input);
    if (!settings)
        settings = settingIfAccepted(QString::fromUtf8(input));
    require(cfgformat::read(cfgformat::write(*settings)) == settings,
            "a written file reads back unchanged");
}

} // namespace crux::fuzz
