// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/MediaTopics.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

using MediaTopics::Sujet;

bool estChiffre(char32_t c)
{
    return QChar::isDigit(c); // any decimal digit (Nd), as "\d" means in Unicode patterns
}

// Returns the label as the table holds it; capitals are added by libelle().
QStringView libelleDans(const Sujet& sujet, LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::francais: return sujet.fr;
    case LangueInterface::anglais: return sujet.en;
    case LangueInterface::allemand: return sujet.de;
    case LangueInterface::espagnol: return sujet.es;
    case LangueInterface::chinois: return sujet.zh;
    }
    // Reached only for a value outside the enumeration; French then serves as the default.
    return sujet.fr;
}

void trierParCode(QList<Sujet>& liste)
{
    // Codes share one prefix and one length, so text order is also numeric order. The stable sort
    // keeps table order between equal codes.
    std::stable_sort(liste.begin(), liste.end(), [](const Sujet& a, const Sujet& b) { return a.code < b.code; });
}

// The first match of "medtop:" followed by eight decimal digits, anywhere in the text.
std::optional<QString> premierCodeDansLeTexte(const QString& texte)
{
    static constexpr QStringView prefixe = u"medtop:";
    qsizetype depart = 0;
    while (true) {
        const qsizetype position = texte.indexOf(prefixe, depart, Qt::CaseSensitive);
        if (position < 0)
            return std::nullopt;
        const qsizetype debutDesChiffres = position + prefixe.size();
        qsizetype fin = debutDesChiffres;
        int chiffres = 0;
        // Stops at eight digits even if more follow: in "medtop:123456789" the match ends after
        // the 8.
        while (chiffres < 8 && fin < texte.size()) {
            char32_t c = texte.at(fin).unicode();
            qsizetype largeur = 1;
            // Some decimal digits lie outside the basic plane and take two UTF-16 units. They
            // count as one digit but move the position by two.
            if (texte.at(fin).isHighSurrogate() && fin + 1 < texte.size() && texte.at(fin + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(texte.at(fin), texte.at(fin + 1));
                largeur = 2;
            }
            if (!estChiffre(c))
                break;
            fin += largeur;
            ++chiffres;
        }
        // The matched text is returned as written, with whatever digits it uses; the caller checks
        // that the topic exists.
        if (chiffres == 8)
            return texte.mid(position, fin - position);
        // Resumes one character further on, not after the digits read, so that in
        // "medtop:medtop:01000000" the second prefix is still found.
        depart = position + 1;
    }
}

// Counts code points rather than UTF-16 units, in line with the digit count of
// premierCodeDansLeTexte().
bool huitChiffres(const QString& texte)
{
    const auto points = texte.toUcs4(); // surrogate pairs joined
    return points.size() == 8 && std::all_of(points.begin(), points.end(), [](char32_t c) { return estChiffre(c); });
}

QString formeComposee(QStringView texte)
{
    return texte.toString().normalized(QString::NormalizationForm_C);
}

bool equivalents(QStringView a, QStringView b)
{
    // Identical texts are settled without the cost of normalising; only differing ones are
    // composed and compared again.
    return a == b || formeComposee(a) == formeComposee(b);
}

bool estEspaceOuTabulation(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

namespace MediaTopics {

// Must cover the same fields as qHash() below. A field hashed there but not compared here would
// let equal topics hash differently.
bool operator==(const Sujet& a, const Sujet& b)
{
    return equivalents(a.code, b.code) && equivalents(a.parent, b.parent) && equivalents(a.en, b.en)
        && equivalents(a.fr, b.fr) && equivalents(a.de, b.de) && equivalents(a.es, b.es) && equivalents(a.zh, b.zh)
        && equivalents(a.definitionEn, b.definitionEn) && equivalents(a.definitionFr, b.definitionFr)
        && equivalents(a.definitionDe, b.definitionDe) && equivalents(a.definitionEs, b.definitionEs)
        && equivalents(a.definitionZh, b.definitionZh);
}

size_t qHash(const Sujet& s, size_t seed)
{
    // Hashes the composed form so that equivalent records hash alike.
    return qHashMulti(seed, formeComposee(s.code), formeComposee(s.parent), formeComposee(s.en), formeComposee(s.fr),
        formeComposee(s.de), formeComposee(s.es), formeComposee(s.zh), formeComposee(s.definitionEn),
        formeComposee(s.definitionFr), formeComposee(s.definitionDe), formeComposee(s.definitionEs),
        formeComposee(s.definitionZh));
}

bool Sujet::correspond(const QString& requete) const
{
    QStringView nette(requete);
    // Only spaces and tabs are removed; a line break stays part of the query.
    while (!nette.isEmpty() && estEspaceOuTabulation(nette.front()))
        nette = nette.sliced(1);
    while (!nette.isEmpty() && estEspaceOuTabulation(nette.back()))
        nette.chop(1);
    if (nette.isEmpty())
        return true;
    const QString cherche = plierCasseEtDiacritiques(nette.toString());
    // Each text is searched on its own, so a query cannot match across two labels.
    for (const QStringView texte : {en, fr, de, es, zh, code}) {
        if (plierCasseEtDiacritiques(texte.toString()).contains(cherche))
            return true;
    }
    return false;
}

// Built on first use and never changed afterwards, so references and iterators into it stay valid
// for the other functions here.
const QHash<QString, Sujet>& parCode()
{
    static const QHash<QString, Sujet> dictionnaire = [] {
        QHash<QString, Sujet> d;
        d.reserve(nombreDeSujets);
        for (const Sujet& sujet : sujets()) {
            const QString code = sujet.code.toString();
            if (!d.contains(code)) // the first row of a code wins
                d.insert(code, sujet);
        }
        return d;
    }();
    return dictionnaire;
}

const QList<Sujet>& racines()
{
    static const QList<Sujet> liste = [] {
        QList<Sujet> l;
        for (const Sujet& sujet : sujets()) {
            if (sujet.parent.isEmpty())
                l.append(sujet);
        }
        trierParCode(l);
        return l;
    }();
    return liste;
}

QList<Sujet> enfants(const QString& code)
{
    QList<Sujet> liste;
    for (const Sujet& sujet : sujets()) {
        // An empty `code` equals the empty parent of the first-level topics, which is how they are
        // returned for it.
        if (sujet.parent == code)
            liste.append(sujet);
    }
    trierParCode(liste);
    return liste;
}

bool existe(const QString& code)
{
    return parCode().contains(code);
}

QString libelle(const QString& code)
{
    const auto trouve = parCode().constFind(code);
    if (trouve == parCode().cend())
        return code;
    // The language is read at each call, so a change of interface language shows at once.
    return premiereLettreEnMajuscule(libelleDans(*trouve, langueCourante()).toString());
}

QString libelleAnglais(const QString& code)
{
    const auto trouve = parCode().constFind(code);
    if (trouve == parCode().cend())
        return code;
    return premiereLettreEnMajuscule(trouve->en.toString());
}

// Goes from the most explicit form to the loosest: a full code, then eight bare digits, then a
// label. A form that names no known topic falls through to the next.
std::optional<QString> resoudre(const QString& texte)
{
    const QString net = texte.trimmed();
    if (net.isEmpty())
        return std::nullopt;

    // Only the leftmost code counts: a later one in the same text is not tried.
    if (const std::optional<QString> code = premierCodeDansLeTexte(net); code && existe(*code))
        return code;

    // "01000000" is tried as "medtop:01000000".
    if (huitChiffres(net)) {
        const QString code = QStringLiteral("medtop:") + net;
        if (existe(code))
            return code;
    }

    // Every English label before any French one, and so on, each language in table order.
    const QString plie = plierCasseEtDiacritiques(net);
    // Pointers to members let one loop walk the table column by column, so the language order
    // outranks the row order.
    static constexpr QStringView Sujet::*colonnes[] = {&Sujet::en, &Sujet::fr, &Sujet::de, &Sujet::es, &Sujet::zh};
    for (const auto colonne : colonnes) {
        for (const Sujet& sujet : sujets()) {
            // The whole label must match, unlike correspond(), which accepts a part of it.
            if (plierCasseEtDiacritiques((sujet.*colonne).toString()) == plie)
                return sujet.code.toString();
        }
    }
    return std::nullopt;
}

// A first-level topic and an unknown code both leave `principale` as it was, since neither gives a
// parent to use.
std::pair<QString, QString> avecParent(const QString& principale, const QString& code)
{
    const auto trouve = parCode().constFind(code);
    if (trouve != parCode().cend() && !trouve->parent.isEmpty())
        return {trouve->parent.toString(), code};
    return {principale, code};
}

} // namespace MediaTopics

QString premiereLettreEnMajuscule(const QString& texte)
{
    if (texte.isEmpty())
        return texte;
    // Works on a grapheme rather than one QChar, so a letter followed by a combining accent, or a
    // surrogate pair, is never cut in two.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    qsizetype fin = graphemes.toNextBoundary();
    // With no usable boundary the whole text is taken as the first character, which keeps the
    // slice below within range.
    if (fin <= 0)
        fin = texte.size();
    // Only the first character changes: "sport Et loisirs" gives "Sport Et loisirs". The slice
    // uses the length in the original text, as upper-casing may lengthen the start.
    return texte.left(fin).toUpper() + QStringView(texte).sliced(fin);
}
