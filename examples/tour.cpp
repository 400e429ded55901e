// A short host that asks every area of the library a question or two. Run it with `./dev run`.

#include <crux/crux.h>

#include <QCoreApplication>

#include <cstdio>

namespace {

void heading(const char* title)
{
    std::printf("\n%s\n", title);
}

void show(const char* label, const QVariant& answer)
{
    // Labels are padded to 24 columns to line up the answers. QVariant turns numbers and booleans
    // into text, so callers pass them as they are.
    std::printf("  %-24s %s\n", label, qUtf8Printable(answer.toString()));
}

void showRuntime()
{
    heading("Runtime");
    show("application", crux::appName());
    show("installed in", crux::dirs::rudezo());
    show("user's data", crux::dirs::rudezoHome());

    // With nothing stored the default "0" makes this run number 1. Text that is not a number also
    // counts as 0.
    const int runs = crux::settings::queryString("runs", "0", false).toInt() + 1;
    crux::settings::setValue("runs", QString::number(runs), false);
    show("runs of this tour", runs);
}

void showCache()
{
    heading("Value cache");
    KCacheMuiSource source("l10n/common.cfg");
    // The value is read before it is set, and set only if there was none. The first run therefore
    // reports nothing yet, and later runs show the time that it stored.
    const QVariant firstRun = crux::cache::value(&source, "firstRun", {});
    if (!firstRun.isValid())
        crux::cache::setValue(&source, "firstRun", QDateTime::currentDateTime());
    show("source id", source.id());
    show("cached by the run of", firstRun.isValid() ? firstRun : "(nothing yet: run me again)");
}

void showProduct()
{
    heading("Product");
    show("version", crux::info::version());
    show("name", crux::product::versionName());
    show("update server", crux::serverinfo::updateSvr());
    show("a window per component", crux::product::isIndependentMode(false));
}

void showLanguages()
{
    heading("Languages (try LANGUAGE=de_DE ./dev run)");
    show("lookup order", crux::i18n::languages(crux::i18n::StoredNames, true).join(", "));
    show("paper", crux::l10n::getString("DEFAULT_PAPER", ""));

    crux::KAppTranslators translators;
    translators.setup({"tour"});
    // This has to follow setup(). Where no translation is found, Qt returns the source text, so
    // the greeting is never empty.
    show("greeting", QCoreApplication::translate("Tour", "Welcome to Crux"));
}

void showPlugins()
{
    heading("Plug-ins and online parameters");
    show("has a trusted list", !crux::pluginPlgFilePath().isEmpty());
    show("spelling plug-in", crux::getPluginPath("spelling"));

    bool sharing = false; // stays so unless a parameter file says otherwise
    crux::onlineparams::onlineSupport("sharing", sharing);
    show("online sharing", sharing);
}

void showLocale()
{
    heading("Locale (try LANG=de_DE ./dev run)");
    const unsigned int lcid = crux::locale::currentLCID();
    show("system locale", crux::locale::system());
    show("LCID", lcid);
    show("in its own words", crux::locale::toNativeName(lcid, {}));
    // The locale is named here, so the answer does not depend on the system's. The comma is the
    // German decimal separator, which makes the text 1234.5.
    show("1234,5 read in de_DE", crux::locale::toDouble("1234,5", nullptr, "de_DE"));
    show("unit of length",
         crux::locale::current()->localeMeasurementUnit2String(crux::locale::measurementUnit()));
}

void showRegistry()
{
    heading("Windows-style services");
    IStream* stream = nullptr;
    if (FAILED(_XCreateStreamOnHGBL(nullptr, 1, &stream)))
        return;

    IKRegistry* registry = nullptr;
    if (SUCCEEDED(_XCreateRegistry(stream, &registry, 0, 0, 0, 0, 0))) {
        HKEY view = nullptr;
        registry->CreateKey(registry->GetRootKey(), u"View", &view);
        registry->SetInt(view, u"Zoom", 120);
        show("zoom", registry->GetInt(view, u"Zoom", nullptr));
        registry->CloseKey(view);
        registry->Release(); // saves into the stream
    }

    // The block is asked for only after the registry's release has written to the stream; before
    // that it would not hold the saved XML.
    HGBL block = nullptr;
    _XGetHGBLFromStream(stream, &block);
    // This constructor copies the bytes, so the text does not depend on the block once the stream
    // is released.
    const QByteArray xml(static_cast<char*>(_XGblLock(block)), static_cast<int>(_XGblSize(block)));
    // Drops whatever precedes the root element and folds line breaks and indents into single
    // spaces, so that the answer fits on one line.
    show("registry in memory", xml.mid(xml.indexOf("<registry")).simplified());
    stream->Release();
}

void showNumberFormats()
{
    heading("Number formats and dates");
    _XNFInitMultilingualInfo(0);
    show("format locale", _XNFGetLangVersion());
    // Wrapped in a QChar, the code unit is shown as a character and not as a number.
    show("decimal point", QChar(_XNFGetDecimalPoint()));
    show("a file's format 14", QString::fromUtf16(_XNFGetExcelStr(14)));
    show("serial date of now", _XGetCurrentTime());
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is made before init() and destroyed after clear(), so it exists for
    // as long as the library is in use.
    const QCoreApplication application(argc, argv);
    crux::init("Tallowin", "Rudezo", "6.0", "tour");

    showRuntime();
    showCache();
    showProduct();
    showLanguages();
    showPlugins();
    showLocale();
    showRegistry();
    showNumberFormats();

    crux::clear();
}
