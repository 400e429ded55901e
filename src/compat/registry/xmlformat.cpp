#include "compat/registry/xmlformat.h"

#include <crux/compat/minixml.h>

#include "compat/minixml_p.h"
#include "compat/registry/registrybase.h"

#include <QString>

#include <algorithm>

namespace crux::xmlformat {
namespace {

bool equalsInAnyCase(const WCHAR* name, QLatin1String other)
{
    return QStringView(name).compare(other, Qt::CaseInsensitive) == 0;
}

// Builds the tree, and stops the parser at the first thing that has no place in it.
class Loader final : public IKMiniSaxAccepter
{
public:
    explicit Loader(KRegKey& root) : m_current(&root) {}

    bool isComplete() const { return m_isComplete; }

    HRESULT StartDocument(void*) override { return S_OK; }

    // Text holds nothing of the tree. But a file of text alone is no registry file.
    HRESULT Text(void*, const WCHAR*, int) override
    {
        m_hasText = true;
        return S_OK;
    }

    HRESULT EndDocument(void*) override
    {
        m_isComplete = m_openElements == 0 && (m_hasElement || !m_hasText);
        return S_OK;
    }

    HRESULT StartElement(void*, const WCHAR* name, int) override
    {
        if (!m_current || m_current->depth == kMaxKeyDepth)
            return E_FAIL;
        if (m_current->parent || !equalsInAnyCase(name, QLatin1String("registry")))
            m_current = &m_current->addChild(name + 1);
        ++m_openElements;
        m_hasElement = true;
        return S_OK;
    }

    HRESULT EndElement(void*, const WCHAR*) override
    {
        if (!m_current || m_openElements == 0)
            return E_FAIL;
        m_current = m_current->parent;
        --m_openElements;
        return S_OK;
    }

    HRESULT Attribute(void*, const WCHAR* name, const WCHAR* value, int) override
    {
        if (equalsInAnyCase(name, QLatin1String("id")))
            m_current->name = value;
        else
            m_current->addValue(name + 1, value);
        return S_OK;
    }

private:
    KRegKey* m_current; // null once the root has ended
    int m_openElements = 0;
    bool m_hasElement = false;
    bool m_hasText = false;
    bool m_isComplete = false;
};

struct DecodedText {
    QString text;
    bool isExact; ///< whether every unit of the tree's text is the file's
};

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

DecodedText decode(std::string_view bytes)
{
    if (constexpr std::string_view mark = "\xFF\xFE"; startsWith(bytes, mark)) {
        bytes.remove_prefix(mark.size());
        // A stray last byte makes no unit, and so no part of the tree.
        QString text(static_cast<int>(bytes.size() / sizeof(WCHAR)), Qt::Uninitialized);
        bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(WCHAR));
        return {text, true};
    }
    if (constexpr std::string_view mark = "\xEF\xBB\xBF"; startsWith(bytes, mark))
        bytes.remove_prefix(mark.size());
    const QString text = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    return {text, text.toStdString() == bytes};
}

// The parser ends at the first NUL, so only padding may follow it.
bool hasTextAfterNul(const QString& text)
{
    const auto nul = std::find(text.begin(), text.end(), QChar());
    return std::any_of(nul, text.end(), [](QChar unit) { return !unit.isNull(); });
}

// The parser delivers text only at the markup after it, and ends text at the end of the document
// as it ends an unfinished tag. So the document is parsed with an instruction after it, which it
// skips: then text after the root is read like any other, and all else that is unfinished stays so.
QString withEndMarkup(const QString& text)
{
    return text.left(text.indexOf(QChar())) + QLatin1String("<?end?>");
}

void writeEscaped(std::u16string& out, std::u16string_view text)
{
    using minixml::kEntities;
    for (const WCHAR unit : text) {
        const auto entity =
            std::find_if(std::begin(kEntities), std::end(kEntities),
                         [unit](const auto& each) { return each.character == unit; });
        if (entity == std::end(kEntities))
            out += unit;
        else
            out.append(u"&").append(entity->name).append(u";");
    }
}

void writeAttribute(std::u16string& out, std::u16string_view name, std::u16string_view text)
{
    out.append(u" ").append(name).append(u"=\"");
    writeEscaped(out, text);
    out += u'"';
}

void writeKey(std::u16string& out, const KRegKey& key)
{
    const std::u16string_view element = key.parent ? u"key" : u"registry";
    out.append(key.depth, u'\t').append(u"<").append(element);
    if (key.parent)
        writeAttribute(out, u"id", key.name);
    for (const auto& value : key.values)
        writeAttribute(out, u'_' + value->name, value->data);
    if (key.children.empty()) {
        out += u" />\n";
        return;
    }
    out += u">\n";
    for (const auto& child : key.children)
        writeKey(out, *child);
    out.append(key.depth, u'\t').append(u"</").append(element).append(u">\n");
}

} // namespace

bool canHoldValueName(std::u16string_view name)
{
    return std::all_of(name.begin(), name.end(), minixml::isNameCharacter);
}

HRESULT read(std::string_view bytes, KRegKey& root)
{
    const auto [text, isExact] = decode(bytes);
    const QString document = withEndMarkup(text);
    Loader loader(root);
    if (_XMiniXMLParser(QStringView(document).utf16(), document.size(), &loader, nullptr, 0)
        == E_FAIL)
        return E_FAIL;
    return loader.isComplete() && isExact && !hasTextAfterNul(text) ? S_OK : S_FALSE;
}

std::u16string write(const KRegKey& root)
{
    std::u16string out = u"\uFEFF<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"no\" ?>\n";
    writeKey(out, root);
    return out;
}

} // namespace crux::xmlformat
