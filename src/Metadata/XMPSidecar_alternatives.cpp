// SPDX-License-Identifier: GPL-3.0-or-later
// The patch of language alternatives inside the text of an XMP packet, with its escaping.
#include "Metadata/XMPSidecar.h"

#include "platform/XML/CaracteresXML.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace XMPSidecar {

QString normaliser(const QString& texte)
{
    // Trimming comes last, so spaces left at an end by a removed character go too.
    return sansCaracteresInterditsEnXML(texte.normalized(QString::NormalizationForm_C)).trimmed();
}

QString echapperXML(const QString& texte)
{
    // Line breaks and tabs at the ends are trimmed here; inner ones become references, because an
    // XML parser would turn them into spaces in an attribute value.
    QString echappe = normaliser(texte);
    // "&" first, so that the references made afterwards stay as they are.
    echappe.replace(u'&', u"&amp;"_s)
        .replace(u'<', u"&lt;"_s)
        .replace(u'>', u"&gt;"_s)
        .replace(u'"', u"&quot;"_s)
        .replace(u'\r', u"&#xD;"_s)
        .replace(u'\n', u"&#xA;"_s)
        .replace(u'\t', u"&#x9;"_s);
    return echappe;
}

std::optional<QString> remplacerAlternatives(const QString& nom, const Traductions& alternatives, const QString& texte)
{
    // The tag is matched literally, so a property element carrying attributes is not found.
    const QString ouverture = u'<' + nom + u'>';
    const QString fermeture = u"</"_s + nom + u'>';
    const qsizetype debut = texte.indexOf(ouverture);
    if (debut < 0)
        return std::nullopt;
    const qsizetype fin = texte.indexOf(fermeture, debut);
    if (fin < 0)
        return std::nullopt;
    const QStringView bloc = QStringView(texte).sliced(debut, fin - debut);
    if (!bloc.contains(u"<rdf:Alt>") || !bloc.contains(u"</rdf:Alt>"))
        return std::nullopt;

    // The lazy body stops at the first closing tag and may span lines.
    static const QRegularExpression itemXDefault(uR"(<rdf:li\s+xml:lang="x-default"\s*>[\s\S]*?</rdf:li>)"_s);
    const QRegularExpressionMatch trouve = itemXDefault.match(bloc.toString());
    // The x-default item is copied raw: it is already escaped, and a second pass would turn
    // "&amp;" into "&amp;amp;". The alternatives are appended unfiltered, so the caller must leave
    // x-default out of them.
    QString remplacement = ouverture + u"<rdf:Alt>"_s + (trouve.hasMatch() ? trouve.captured(0) : QString());
    for (const Traduction& alternative : alternatives) {
        remplacement += u"<rdf:li xml:lang=\""_s + echapperXML(alternative.langue) + u"\">"_s
            + echapperXML(alternative.texte) + u"</rdf:li>"_s;
    }
    remplacement += u"</rdf:Alt>"_s + fermeture;
    // The replacement carries both property tags, so the closing one is counted in the length:
    // with debut 10, fin 50 and "</dc:title>" (11 characters), 51 characters are replaced.
    return QString(texte).replace(debut, fin + fermeture.size() - debut, remplacement);
}

} // namespace XMPSidecar
