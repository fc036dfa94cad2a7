// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/DictionnaireIPTC.h"

#include "platform/Image/MetadonneesDImage.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Forme = DescriptionIPTC::Forme;

// Merges the IIM values of a file with their XMP twins, and cuts texts to a byte limit.
// dictionnaireIPTC() starts from the IIM map and goes through every key: valeursXMP() brings the
// XMP value into the IIM's shape, a list of texts, and that list replaces the IIM one only where
// the latter is blank or a cut copy. couperEnOctets() stands apart and uses none of this.
bool estBlanc(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

bool toutBlanc(const QStringList& valeurs)
{
    // True for an empty list too, so an absent key and a key with blank values are treated alike.
    return std::all_of(valeurs.cbegin(), valeurs.cend(), estBlanc);
}

// "yyyyMMdd" from an XMP date ("yyyy-MM-dd" and what may follow); none for a shorter date.
std::optional<QString> dateIIM(const QString& xmp)
{
    // Anchored at the start only: "2024-05-17T10:30:00" gives "20240517", while "2024-05" does not
    // match.
    static const QRegularExpression jour(u"^(\\d{4})-(\\d{2})-(\\d{2})"_s);
    const auto correspondance = jour.match(xmp.trimmed());
    if (!correspondance.hasMatch())
        return std::nullopt;
    return correspondance.captured(1) + correspondance.captured(2) + correspondance.captured(3);
}

QStringList valeursXMP(const DescriptionIPTC& description, const MetadonneesDImage& xmp)
{
    switch (description.forme) {
    case Forme::texte:
    case Forme::alternative: {
        const auto texte = xmp.texte(description.cheminXMP);
        return texte ? QStringList{*texte} : QStringList();
    }
    case Forme::date: {
        const auto texte = xmp.texte(description.cheminXMP);
        const auto date = texte ? dateIIM(*texte) : std::nullopt;
        return date ? QStringList{*date} : QStringList();
    }
    case Forme::sac:
    case Forme::sequence: {
        const auto balise = xmp.balise(description.cheminXMP);
        if (!balise)
            return {};
        // A property stored as a plain text where an array is expected counts as its single item.
        if (balise->type == BaliseXMP::Type::texte)
            return {balise->texte};
        QStringList textes;
        for (const BaliseXMP& item : balise->elements) {
            if (item.type == BaliseXMP::Type::texte && !item.texte.isEmpty())
                textes.append(item.texte);
        }
        return textes;
    }
    }
    return {};
}

// The IIM value is the XMP value cut to the dataset's limit.
bool estCoupe(const QString& iim, const QString& xmp, qsizetype limite)
{
    // Both limits are needed to tell a cut from a different value: with a limit of 32, "Paris"
    // beside "Paris 15e" is no cut, because the longer text would have fitted.
    return !iim.isEmpty() && iim.size() < xmp.size() && xmp.startsWith(iim) && iim.toUtf8().size() <= limite
        && xmp.toUtf8().size() > limite;
}

// The IIM values are the XMP ones, some of them cut to the limit.
bool sontCoupees(const QStringList& iim, const QStringList& xmp, std::optional<qsizetype> limite)
{
    // Values are compared by position, so lists of different lengths cannot be matched.
    if (!limite || iim.size() != xmp.size())
        return false;
    bool uneCoupee = false;
    for (qsizetype i = 0; i < iim.size(); ++i) {
        if (iim[i] == xmp[i])
            continue;
        if (!estCoupe(iim[i], xmp[i], *limite))
            return false;
        uneCoupee = true;
    }
    // False when the lists are identical, as there is nothing to replace.
    return uneCoupee;
}

} // namespace

std::optional<QMap<CleIPTC, QStringList>> dictionnaireIPTC(
    const std::optional<QMap<CleIPTC, QStringList>>& iim, const MetadonneesDImage* xmp)
{
    QMap<CleIPTC, QStringList> dictionnaire = iim.value_or(QMap<CleIPTC, QStringList>());
    if (xmp != nullptr) {
        // The bound is the last key of the enumeration; one added after it would be skipped.
        for (int i = 0; i <= int(CleIPTC::rightsUsageTerms); ++i) {
            const DescriptionIPTC& description = descriptionIPTC(CleIPTC(i));
            const QStringList duXMP = valeursXMP(description, *xmp);
            if (toutBlanc(duXMP))
                continue;
            const QStringList duIIM = dictionnaire.value(description.cle);
            if (toutBlanc(duIIM) || sontCoupees(duIIM, duXMP, description.octetsMax))
                dictionnaire.insert(description.cle, duXMP);
        }
    }
    // Returning `iim` keeps the difference between no IIM at all and an empty map.
    if (dictionnaire.isEmpty())
        return iim;
    return dictionnaire;
}

QString couperEnOctets(const QString& texte, qsizetype octets)
{
    // A UTF-16 unit takes at most 3 bytes in UTF-8, so short texts are accepted without being
    // converted.
    if (texte.size() * 3 <= octets || texte.toUtf8().size() <= octets)
        return texte;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
    qsizetype fin = 0;
    qsizetype taille = 0;
    // toNextBoundary() gives -1 once the end is passed, which stops the loop.
    for (qsizetype suivante = limites.toNextBoundary(); suivante > 0; suivante = limites.toNextBoundary()) {
        taille += QStringView(texte).sliced(fin, suivante - fin).toUtf8().size();
        if (taille > octets)
            break;
        // Advances only past a character that fits whole: "été" cut to 4 bytes counts 2, 3, then
        // 5, and gives "ét". If the first character is already too long, the result is empty.
        fin = suivante;
    }
    return texte.first(fin);
}
