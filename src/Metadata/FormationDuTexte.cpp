// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/FormationDuTexte.h"

#include "Metadata/EditorialPayload.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Texte/Caracteres.h"
#include "Models/Texte/CouperAuMot.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Turns what the user typed into the texts that go into a file, and works out which texts an
// earlier write may have left there. preparerTexte and couperTexte shape a text about to be
// written, while formesDuTitre and textesDejaEcrits rebuild older ones from their captions. The
// second pair goes through the same preparerTexte, so changing how it restricts or upper-cases
// also changes the old texts they list. Nothing is kept between calls.
bool restreint(const ReglesDeTexte& regles)
{
    return regles.asciiOnly || !regles.forbiddenCharacters.isEmpty();
}

// The text restricted with ideographs kept, when a rule restricts.
QString avecIdeogrammes(const QString& texte, const ReglesDeTexte& regles)
{
    if (!restreint(regles))
        return texte;
    return restreindreCaracteres(texte, regles.asciiOnly, regles.forbiddenCharacters, true);
}

// The four forms of a caption that a derived title starts from.
std::array<QString, 4> quatreFormes(const QString& texte, const ReglesDeTexte& regles)
{
    return {texte, avecIdeogrammes(texte, regles), preparerTexte(texte, regles), texte.toUpper()};
}

} // namespace

QString preparerTexte(const QString& texte, const ReglesDeTexte& regles)
{
    // Whatever the rules, no control character goes into the file: XML forbids them and other
    // readers stop at a NUL. Tabs and line breaks are XML's own and stay.
    const QString propre = sansCaracteresDeControle(texte, Lignes::plusieurs);
    QString prepare = restreint(regles)
        ? restreindreCaracteres(propre, regles.asciiOnly, regles.forbiddenCharacters, false)
        : propre;
    return regles.uppercaseMetadata ? prepare.toUpper() : prepare;
}

QString couperTexte(const QString& texte, qsizetype limite)
{
    const QString prefixe = premiersCaracteres(texte, limite);
    // Equal sizes mean nothing was cut off, so the text comes back as it is, its ends untrimmed.
    if (prefixe.size() == texte.size())
        return texte;
    const qsizetype espace = prefixe.lastIndexOf(u' ');
    // With a limit of 256 the threshold is 153 characters: a last space with 154 or more before it
    // ends the title, while an earlier one would drop too much, so the prefix stays even if it
    // stops inside a word.
    if (espace < 0 || longueur(prefixe.left(espace)) <= limite * 6 / 10)
        return prefixe;
    return sansLesBouts(prefixe.left(espace), u" ,;:-\u2013");
}

QStringList formesDuTitre(const QString& texte, const ReglesDeTexte& regles)
{
    if (texte.isEmpty())
        return {};
    QStringList formes;
    for (const QString& forme : quatreFormes(texte, regles))
        formes.append(couperAuMot(forme, limiteDuTitreDerive));
    // Cutting before restricting or upper-casing can give another text than cutting after, since
    // these steps may change the length: upper-casing turns "ß" into "SS". Both orders are
    // therefore listed.
    const QString coupe = couperAuMot(texte, limiteDuTitreDerive);
    formes.append(avecIdeogrammes(coupe, regles));
    formes.append(preparerTexte(coupe, regles));
    formes.append(coupe.toUpper());
    return formes;
}

QSet<QString> textesDejaEcrits(const std::optional<EditorialPayload>& precedent, const ReglesDeTexte& regles,
    const std::optional<QString>& separateur)
{
    QSet<QString> textes;
    if (!precedent)
        return textes;

    QStringList legendes{precedent->captionEN, precedent->captionFR};
    if (precedent->autresLangues) {
        for (const EditorialPayload::FicheDuBloc& fiche : *precedent->autresLangues) {
            if (fiche.legende)
                legendes.append(*fiche.legende);
        }
    }
    for (const QString& legende : legendes) {
        for (const QString& forme : formesDuTitre(legende, regles))
            textes.insert(forme);
        for (const QString& forme : quatreFormes(legende, regles)) {
            if (!forme.isEmpty())
                textes.insert(premiersCaracteres(forme, limiteDuTitreDerive));
        }
    }

    if (separateur) {
        const QString lien = separateur->trimmed();
        // A separator "; " is trimmed to ";" and joins the titles with " ; ". An empty caption in
        // either language has no forms, so no pair is made.
        const QString milieu = lien.isEmpty() ? u" "_s : u' ' + lien + u' ';
        const QStringList anglaises = formesDuTitre(precedent->captionEN, regles);
        for (const QString& francaise : formesDuTitre(precedent->captionFR, regles)) {
            for (const QString& anglaise : anglaises)
                textes.insert(francaise + milieu + anglaise);
        }
    }
    // Restricting can leave a form empty, and an empty text must not pass for one the application
    // wrote.
    textes.remove(QString());
    return textes;
}
