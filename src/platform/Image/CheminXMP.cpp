// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/CheminXMP.h"

namespace {

// Parses the text of an XMP path into a root property and its steps, in one pass from left to
// right. The cursor `position` is shared by reference with nomPrefixe(), which leaves it just past
// the name it read, so that the loop in lire() finds there the character that opens the next step.
// A failure at any point gives none, never a partial path.
bool estDuNom(QChar c, bool premier)
{
    return c.isLetter() || c == u'_' || (!premier && (c.isDigit() || c == u'-'));
}

// A name at `position` ("prefix:local"), with `position` moved past it.
std::optional<std::pair<QString, QString>> nomPrefixe(QStringView texte, qsizetype& position)
{
    const auto partie = [&]() -> QString {
        const qsizetype debut = position;
        // `position == debut` holds for the first character alone, so a digit or hyphen may
        // continue a name but not begin it: "Iptc4xmpCore" is read whole, while "4x" gives an
        // empty part.
        while (position < texte.size() && estDuNom(texte[position], position == debut))
            ++position;
        return texte.sliced(debut, position - debut).toString();
    };
    QString prefixe = partie();
    if (prefixe.isEmpty() || position >= texte.size() || texte[position] != u':')
        return std::nullopt;
    ++position;
    QString nom = partie();
    if (nom.isEmpty())
        return std::nullopt;
    return std::make_pair(std::move(prefixe), std::move(nom));
}

} // namespace

std::optional<CheminXMP> CheminXMP::lire(QStringView texte)
{
    qsizetype position = 0;
    const auto racine = nomPrefixe(texte, position);
    if (!racine)
        return std::nullopt;
    CheminXMP chemin{racine->first, racine->second, {}};
    while (position < texte.size()) {
        if (chemin.choisitUneLangue())
            return std::nullopt; // a language is the last step
        if (texte[position] == u'.') {
            ++position;
            const auto champ = nomPrefixe(texte, position);
            if (!champ)
                return std::nullopt;
            chemin.etapes.append({Etape::Genre::champ, 0, champ->first, champ->second});
            continue;
        }
        if (texte[position] != u'[')
            return std::nullopt;
        const qsizetype fin = texte.indexOf(u']', position);
        if (fin < 0)
            return std::nullopt;
        const QStringView contenu = texte.sliced(position + 1, fin - position - 1);
        position = fin + 1;
        bool estUnNombre = false;
        const qint64 index = contenu.toLongLong(&estUnNombre);
        // toLongLong() accepts a sign, so "+1" and "-1" parse but are turned away here; the
        // language test below then refuses them, as their first character is no letter.
        if (estUnNombre && index >= 0 && !contenu.startsWith(u'+')) {
            chemin.etapes.append({Etape::Genre::index, index, {}, {}});
            continue;
        }
        // The empty test must come first, since front() needs a character.
        const bool codeValide = !contenu.isEmpty() && contenu.front().isLetter()
            && std::all_of(contenu.begin(), contenu.end(),
                [](QChar c) { return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-'; });
        if (!codeValide)
            return std::nullopt;
        chemin.etapes.append({Etape::Genre::langue, 0, {}, contenu.toString()});
    }
    return chemin;
}
