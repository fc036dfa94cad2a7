// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/RechercheCompilee.h"

#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ValeursSQLite.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>

using Operateur = PredicatDeRecherche::Operateur;

namespace {

// Shared exit for every refusal, with code 0 since no SQLite call has failed. Being noreturn, it
// lets proprieteDe() index the property list right after its check.
[[noreturn]] void refuser(const QString& message)
{
    throw ErreurDeStockage(ErreurDeStockage::Genre::lecture, 0, message);
}

// Gives a value the type of its property, so that binding and in-memory comparison work on the
// same thing: the text "12" becomes 12 for an integer property. The constructor rules out an
// invalid QVariant beforehand, because the conversion would turn it into an ordinary 0 or empty
// text.
QVariant enGenre(GenreDePropriete genre, const QVariant& v)
{
    switch (genre) {
    case GenreDePropriete::uuid: return v.toUuid();
    case GenreDePropriete::texte: return v.toString();
    case GenreDePropriete::booleen: return v.toBool();
    case GenreDePropriete::entier: return qint64(v.toLongLong());
    case GenreDePropriete::reel: return v.toDouble();
    case GenreDePropriete::date: return v.toDateTime();
    case GenreDePropriete::donnees: return v.toByteArray();
    case GenreDePropriete::listeDeTextes: return v.toStringList();
    }
    return v;
}

bool ordonnable(GenreDePropriete genre)
{
    return genre != GenreDePropriete::donnees && genre != GenreDePropriete::listeDeTextes;
}

bool comparable(GenreDePropriete genre)
{
    return genre == GenreDePropriete::entier || genre == GenreDePropriete::reel || genre == GenreDePropriete::date;
}

// Equal for equal values of the kind.
QString cleDeDoublon(GenreDePropriete genre, const QVariant& v)
{
    // Dates are keyed by their instant, so one moment written in two time zones gives one key.
    // Seventeen significant digits are enough to tell two different doubles apart.
    switch (genre) {
    case GenreDePropriete::date: return QString::number(v.toDateTime().toMSecsSinceEpoch());
    case GenreDePropriete::reel: return QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
    }
}

// Smallest power of two not below n: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
qsizetype puissanceDeDeuxAuMoins(qsizetype n)
{
    qsizetype p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Returns a reference into `type`, and the constructor keeps its address in each condition: the
// type description must outlive the compiled search.
const DescriptionDePropriete& proprieteDe(const DescriptionDeType& type, const QString& nom, int& index)
{
    index = type.indexDe(nom);
    if (index < 0)
        refuser(QStringLiteral("propriété inconnue de %1 : %2").arg(type.nom, nom));
    return type.proprietes[index];
}

} // namespace

// Raw UTF-16 order would put U+1F600 (first unit D83D) before U+FF5E. rang() turns D83D into F83D
// and FF5E into F75E, so the supplementary character comes after, as it does in UTF-8.
int comparerTextes(QStringView a, QStringView b)
{
    // UTF-16 units in code-point order: surrogates (supplementary planes) above U+E000..U+FFFF.
    auto rang = [](char16_t c) -> quint32 { return c >= 0xE000 ? c - 0x800 : c >= 0xD800 ? c + 0x2000 : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return rang(x) < rang(y) ? -1 : 1;
    }
    // With no difference in the common length, the shorter text comes first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int comparerValeurs(GenreDePropriete genre, const QVariant& a, const QVariant& b)
{
    // A missing value sorts before a present one, as NULL does in SQLite's ascending order, and
    // two missing values are equal.
    if (a.isValid() != b.isValid())
        return a.isValid() ? 1 : -1;
    if (!a.isValid())
        return 0;
    auto signe = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (genre) {
    case GenreDePropriete::booleen: return signe(a.toBool(), b.toBool());
    case GenreDePropriete::entier: return signe(a.toLongLong(), b.toLongLong());
    case GenreDePropriete::reel: return signe(a.toDouble(), b.toDouble());
    case GenreDePropriete::date: return signe(a.toDateTime().toMSecsSinceEpoch(), b.toDateTime().toMSecsSinceEpoch());
    case GenreDePropriete::uuid: {
        const QByteArray x = a.toUuid().toRfc4122();
        const QByteArray y = b.toUuid().toRfc4122();
        return signe(x, y);
    }
    case GenreDePropriete::texte: return comparerTextes(a.toString(), b.toString());
    case GenreDePropriete::donnees: return signe(a.toByteArray(), b.toByteArray());
    case GenreDePropriete::listeDeTextes:
        // The NUL separator keeps the item boundaries in the comparison: without it, "ab", "c" and
        // "a", "bc" would come out equal.
        return signe(a.toStringList().join(QChar(0)), b.toStringList().join(QChar(0)));
    }
    return 0;
}

// Checks and converts the conditions, then looks for a list to split, then resolves the sorts. The
// splitting comes after duplicates are dropped, so only distinct values count towards the piece
// size.
RechercheCompilee::RechercheCompilee(const DescriptionDeType& type, const DescripteurDeRecherche& descripteur)
{
    for (const auto& demandee : descripteur.predicat.conditions()) {
        Condition condition{0, nullptr, demandee.operateur, {}, {}, false};
        const auto& propriete = proprieteDe(type, demandee.propriete, condition.index);
        condition.propriete = &propriete;
        const auto op = demandee.operateur;
        const bool surValeurs = op != Operateur::estNul && op != Operateur::nonNul;
        if (surValeurs
            && (propriete.stockageExterne || propriete.genre == GenreDePropriete::donnees
                || propriete.genre == GenreDePropriete::listeDeTextes))
            refuser(QStringLiteral("seule la présence de %1 peut être recherchée").arg(propriete.nom));
        const bool comparaison = op == Operateur::inferieur || op == Operateur::inferieurOuEgal
            || op == Operateur::superieur || op == Operateur::superieurOuEgal;
        if (comparaison && !comparable(propriete.genre))
            refuser(QStringLiteral("%1 ne se compare pas").arg(propriete.nom));
        if (op == Operateur::commencePar && propriete.genre != GenreDePropriete::texte)
            refuser(QStringLiteral("%1 n'est pas un texte").arg(propriete.nom));
        // `dans` accepts a list of any length, even none. The other value operators need exactly
        // one, which lets lier() and tient() read valeurs[0] for them.
        const qsizetype attendues = !surValeurs ? 0 : (op == Operateur::dans ? demandee.valeurs.size() : 1);
        if (demandee.valeurs.size() != attendues)
            refuser(QStringLiteral("valeurs inattendues pour %1").arg(propriete.nom));
        for (const auto& valeur : demandee.valeurs) {
            if (!valeur.isValid())
                refuser(QStringLiteral("valeur manquante pour %1").arg(propriete.nom));
            condition.valeurs.push_back(enGenre(propriete.genre, valeur));
        }
        // Runs after the conversion, so that 7 and "7" on an integer property count as one value.
        // The first occurrence keeps its place.
        if (op == Operateur::dans) {
            // Each value once: pieces then never return a row twice.
            QList<QVariant> uniques;
            for (const auto& v : std::as_const(condition.valeurs))
                if (const QString cle = cleDeDoublon(propriete.genre, v); !condition.ensemble.contains(cle)) {
                    condition.ensemble.insert(cle);
                    uniques.push_back(v);
                }
            condition.valeurs = std::move(uniques);
        }
        // Runs the condition on the default itself to learn what a NULL column should answer. With
        // a default of 0, "less than 5" accepts NULL rows and "greater than 5" does not. It must
        // come after the values and `ensemble` are filled, since tient() reads both.
        if (!propriete.optionnel)
            condition.nulCommeDefaut = tient(condition, propriete.valeurParDefaut());
        conditions.push_back(std::move(condition));
    }
    // A list of 512 values stays whole, while 513 make (513 + 511) / 512 = 2 pieces. Only one list
    // may be split because a single piece number selects the values of the whole statement.
    for (int i = 0; i < conditions.size(); ++i)
        if (conditions[i].valeurs.size() > taillesDeMorceau) {
            if (decoupee >= 0)
                refuser(QStringLiteral("une seule liste longue par recherche"));
            decoupee = i;
            morceaux = int((conditions[i].valeurs.size() + taillesDeMorceau - 1) / taillesDeMorceau);
        }
    for (const auto& demande : descripteur.tris) {
        int index = 0;
        const auto& propriete = proprieteDe(type, demande.propriete, index);
        if (!ordonnable(propriete.genre))
            refuser(QStringLiteral("%1 ne se trie pas").arg(propriete.nom));
        tris.push_back(Tri{index, propriete.genre, demande.croissant, propriete.colonne()});
    }
}

QList<QVariant> RechercheCompilee::valeursDu(const Condition& condition, int morceau) const
{
    // Recognises the split condition by its address: pass an element of `conditions`, not a copy.
    // The other conditions go whole into every piece.
    if (decoupee < 0 || &condition != &conditions[decoupee])
        return condition.valeurs;
    // For 1,100 values, piece 2 holds the last 76 and is padded to 128. `morceau` must be below
    // nombreDeMorceaux(): past the end the piece would be empty and last() would have nothing to
    // return. The repeats are harmless inside IN.
    QList<QVariant> partie = condition.valeurs.mid(qsizetype(morceau) * taillesDeMorceau, taillesDeMorceau);
    const qsizetype complet = puissanceDeDeuxAuMoins(partie.size());
    while (partie.size() < complet)
        partie.push_back(partie.last());
    return partie;
}

// The placeholders written here must match, in number and order, what lier() binds. `nombre`
// matters to `dans` alone.
QString RechercheCompilee::sql(const Condition& condition, qsizetype nombre) const
{
    const QString colonne = condition.propriete->colonne();
    QString test;
    switch (condition.operateur) {
    case Operateur::egal: test = colonne + QStringLiteral(" = ?"); break;
    case Operateur::different: test = colonne + QStringLiteral(" <> ?"); break;
    case Operateur::dans:
        // An empty list becomes a constant false test with no placeholder.
        test = nombre == 0 ? QStringLiteral("0")
                           : colonne + QStringLiteral(" IN (")
                + QStringList(nombre, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        break;
    case Operateur::estNul: test = colonne + QStringLiteral(" IS NULL"); break;
    case Operateur::nonNul: test = colonne + QStringLiteral(" IS NOT NULL"); break;
    case Operateur::inferieur: test = colonne + QStringLiteral(" < ?"); break;
    case Operateur::inferieurOuEgal: test = colonne + QStringLiteral(" <= ?"); break;
    case Operateur::superieur: test = colonne + QStringLiteral(" > ?"); break;
    case Operateur::superieurOuEgal: test = colonne + QStringLiteral(" >= ?"); break;
    case Operateur::commencePar:
        // The range test lets the index help; substr() settles it.
        test = QStringLiteral("%1 >= ? AND substr(%1, 1, ?) = ?").arg(colonne);
        break;
    }
    // On an optional property a NULL column makes a comparison NULL, which WHERE rejects, so only
    // IS NULL finds such rows.
    if (condition.propriete->optionnel)
        return QLatin1Char('(') + test + QLatin1Char(')');
    // The parentheses matter: the conditions are joined with AND, which binds tighter than OR.
    if (condition.nulCommeDefaut)
        return QStringLiteral("(%1 OR %2 IS NULL)").arg(test, colonne);
    // The property reads as its default where the column is NULL, so no row counts as missing a
    // value.
    if (condition.operateur == Operateur::estNul)
        return QStringLiteral("0");
    return QLatin1Char('(') + test + QLatin1Char(')');
}

QString RechercheCompilee::clauseWhere(int morceau) const
{
    if (conditions.isEmpty())
        return {};
    QStringList parties;
    for (const auto& condition : conditions)
        parties.push_back(sql(condition, valeursDu(condition, morceau).size()));
    return QStringLiteral(" WHERE ") + parties.join(QStringLiteral(" AND "));
}

// Walks the conditions in the order of clauseWhere() and takes each piece's values from the same
// valeursDu(), padding included. Call both with the same `morceau`, or the parameters shift.
int RechercheCompilee::lier(sqlite3_stmt* requete, int morceau, int position) const
{
    for (const auto& condition : conditions) {
        if (!condition.propriete->optionnel && !condition.nulCommeDefaut && condition.operateur == Operateur::estNul)
            continue;
        // Three parameters for one value: the lower bound, the length for substr(), and the text
        // to compare with.
        if (condition.operateur == Operateur::commencePar) {
            const QString prefixe = condition.valeurs[0].toString();
            ValeursSQLite::lier(requete, position++, *condition.propriete, prefixe);
            // substr() counts characters, whereas QString::size() counts UTF-16 units: an emoji
            // outside the basic plane is two units but one character.
            sqlite3_bind_int64(requete, position++, prefixe.toUcs4().size());
            ValeursSQLite::lier(requete, position++, *condition.propriete, prefixe);
            continue;
        }
        for (const auto& valeur : valeursDu(condition, morceau))
            ValeursSQLite::lier(requete, position++, *condition.propriete, valeur);
    }
    return position;
}

QString RechercheCompilee::clauseDeTri() const
{
    if (tris.isEmpty())
        return {};
    QStringList cles;
    for (const auto& tri : tris)
        cles.push_back(tri.colonne + (tri.croissant ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    // The row number comes last to settle ties, so equal keys come back in a fixed order.
    cles.push_back(QStringLiteral("Z_PK"));
    return QStringLiteral(" ORDER BY ") + cles.join(QStringLiteral(", "));
}

// In-memory counterpart of sql(), also used by the constructor to compute nulCommeDefaut. The two
// must change together, or saved and unsaved records would answer the same fetch differently.
bool RechercheCompilee::tient(const Condition& condition, const QVariant& valeur) const
{
    const auto genre = condition.propriete->genre;
    switch (condition.operateur) {
    case Operateur::estNul: return !valeur.isValid();
    case Operateur::nonNul: return valeur.isValid();
    default: break;
    }
    // A missing value fails every remaining operator, `different` included, just as NULL <> ? is
    // not true in SQL.
    if (!valeur.isValid())
        return false;
    // Only `dans` can have an empty list here; it ignores c and looks in `ensemble`, which holds
    // the whole list whatever the pieces.
    const int c = condition.valeurs.isEmpty() ? 0 : comparerValeurs(genre, valeur, condition.valeurs[0]);
    switch (condition.operateur) {
    case Operateur::egal: return c == 0;
    case Operateur::different: return c != 0;
    case Operateur::dans: return condition.ensemble.contains(cleDeDoublon(genre, valeur));
    case Operateur::inferieur: return c < 0;
    case Operateur::inferieurOuEgal: return c <= 0;
    case Operateur::superieur: return c > 0;
    case Operateur::superieurOuEgal: return c >= 0;
    case Operateur::commencePar: return valeur.toString().startsWith(condition.valeurs[0].toString());
    default: return false;
    }
}

// Stops at the first condition that fails, and accepts everything when there are none.
// nulCommeDefaut is not consulted: for a property that is not optional, `valeur` has to supply the
// default itself.
bool RechercheCompilee::accepte(const std::function<QVariant(int)>& valeur) const
{
    return std::all_of(
        conditions.begin(), conditions.end(), [&](const Condition& c) { return tient(c, valeur(c.index)); });
}
