// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/ListeDesEtiquettes.h"

#include "platform/Store/IdentifiantEnMajuscules.h"
#include <algorithm>

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "platform/Defaults/UserDefaults.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {
const QString cleDesNoms = u"etiquettesPerso"_s;
const QString cleDesCouleurs = u"couleursEtiquettes"_s;
const QString prefixeDuGlisser = u"pictavo-photos:"_s;

bool memesListes(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!memeTexte(a[i], b[i]))
            return false;
    }
    return true;
}

// The key of `couleurs` that is `nom` up to canonical equivalence.
std::optional<QString> cleDeCouleur(const QHash<QString, CouleurDeTag>& couleurs, const QString& nom)
{
    if (couleurs.contains(nom))
        return nom;
    for (auto it = couleurs.cbegin(); it != couleurs.cend(); ++it) {
        if (memeTexte(it.key(), nom))
            return it.key();
    }
    return std::nullopt;
}

void changerCouleur(QHash<QString, CouleurDeTag>& couleurs, const QString& nom, std::optional<CouleurDeTag> couleur)
{
    if (const auto cle = cleDeCouleur(couleurs, nom))
        couleurs.remove(*cle);
    if (couleur)
        couleurs.insert(nom, *couleur);
}

bool memesCouleurs(const QHash<QString, CouleurDeTag>& a, const QHash<QString, CouleurDeTag>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto cle = cleDeCouleur(b, it.key());
        if (!cle || b.value(*cle) != it.value())
            return false;
    }
    return true;
}

// The stored names: a list of texts; a stored element of another type is skipped alone.
QStringList lireLesNoms(const QVariant& stocke)
{
    if (stocke.typeId() == QMetaType::QStringList)
        return stocke.toStringList();
    QStringList noms;
    if (stocke.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : stocke.toList()) {
            if (element.typeId() == QMetaType::QString)
                noms.append(element.toString());
        }
    }
    return noms;
}

// The stored colours: each entry whose value is the raw value of a colour; any other entry, of
// whatever type, is skipped alone.
QHash<QString, CouleurDeTag> lireLesCouleurs(const QVariant& stocke)
{
    QHash<QString, CouleurDeTag> couleurs;
    if (stocke.typeId() != QMetaType::QVariantMap)
        return couleurs;
    const QVariantMap dictionnaire = stocke.toMap();
    for (auto it = dictionnaire.cbegin(); it != dictionnaire.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            continue;
        if (const auto couleur = depuisRawValue<CouleurDeTag>(it.value().toString()))
            changerCouleur(couleurs, it.key(), *couleur);
    }
    return couleurs;
}

// The 36-character form of an identifier, hexadecimal digits of either case.
bool estIdentifiantTextuel(QStringView texte)
{
    if (texte.size() != 36)
        return false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}
} // namespace

QString rawValue(CouleurDeTag couleur)
{
    switch (couleur) {
    case CouleurDeTag::rouge: return u"rouge"_s;
    case CouleurDeTag::orange: return u"orange"_s;
    case CouleurDeTag::jaune: return u"jaune"_s;
    case CouleurDeTag::vert: return u"vert"_s;
    case CouleurDeTag::bleu: return u"bleu"_s;
    case CouleurDeTag::violet: return u"violet"_s;
    case CouleurDeTag::gris: return u"gris"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString libelle(CouleurDeTag couleur)
{
    switch (couleur) {
    case CouleurDeTag::rouge: return traduire(u"Rouge"_s);
    case CouleurDeTag::orange: return traduire(u"Orange"_s);
    case CouleurDeTag::jaune: return traduire(u"Jaune"_s);
    case CouleurDeTag::vert: return traduire(u"Vert"_s);
    case CouleurDeTag::bleu: return traduire(u"Bleu"_s);
    case CouleurDeTag::violet: return traduire(u"Violet"_s);
    case CouleurDeTag::gris: return traduire(u"Gris"_s);
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<QString> nettoyerNomDEtiquette(const QString& texte)
{
    QString nom = texte.trimmed();
    if (nom.isEmpty())
        return std::nullopt;
    return nom;
}

QString encoderPhotosGlissees(const QList<QUuid>& identifiants)
{
    QStringList textes;
    textes.reserve(identifiants.size());
    for (const QUuid& identifiant : identifiants)
        textes.append(identifiantEnMajuscules(identifiant));
    return prefixeDuGlisser + textes.join(u',');
}

std::optional<QList<QUuid>> decoderPhotosGlissees(const QString& texte)
{
    if (!texte.startsWith(prefixeDuGlisser, Qt::CaseSensitive))
        return std::nullopt;
    QList<QUuid> identifiants;
    const QStringView reste = QStringView(texte).mid(prefixeDuGlisser.size());
    for (const QStringView partie : reste.split(u',', Qt::SkipEmptyParts)) {
        if (!estIdentifiantTextuel(partie))
            continue;
        const QUuid identifiant = QUuid::fromString(partie);
        if (!identifiant.isNull() || partie == u"00000000-0000-0000-0000-000000000000")
            identifiants.append(identifiant);
    }
    if (identifiants.isEmpty())
        return std::nullopt;
    return identifiants;
}

ListeDesEtiquettes& ListeDesEtiquettes::shared()
{
    static ListeDesEtiquettes liste;
    return liste;
}

ListeDesEtiquettes::ListeDesEtiquettes(UserDefaults* defauts)
    : defauts(defauts != nullptr ? defauts : &UserDefaults::standard())
{
    noms_ = lireLesNoms(this->defauts->object(cleDesNoms));
    couleurs_ = lireLesCouleurs(this->defauts->object(cleDesCouleurs));
}

QStringList ListeDesEtiquettes::noms() const
{
    registrar.acces(proprieteNoms);
    return noms_;
}

QHash<QString, CouleurDeTag> ListeDesEtiquettes::couleurs() const
{
    registrar.acces(proprieteCouleurs);
    return couleurs_;
}

void ListeDesEtiquettes::setNoms(const QStringList& noms)
{
    if (memesListes(noms, noms_))
        return;
    registrar.modifier(proprieteNoms, [&] { noms_ = noms; });
}

void ListeDesEtiquettes::setCouleurs(const QHash<QString, CouleurDeTag>& couleurs)
{
    if (memesCouleurs(couleurs, couleurs_))
        return;
    registrar.modifier(proprieteCouleurs, [&] { couleurs_ = couleurs; });
}

void ListeDesEtiquettes::enregistrer()
{
    QVariantMap couleurs;
    for (auto it = couleurs_.cbegin(); it != couleurs_.cend(); ++it)
        couleurs.insert(it.key(), rawValue(it.value()));
    defauts->set(cleDesNoms, noms_);
    defauts->set(cleDesCouleurs, couleurs);
}

std::optional<CouleurDeTag> ListeDesEtiquettes::couleur(const QString& nom) const
{
    const QHash<QString, CouleurDeTag> toutes = couleurs();
    if (const auto cle = cleDeCouleur(toutes, nom))
        return toutes.value(*cle);
    return std::nullopt;
}

void ListeDesEtiquettes::definirCouleur(std::optional<CouleurDeTag> couleur, const QString& nom)
{
    QHash<QString, CouleurDeTag> couleurs = couleurs_;
    changerCouleur(couleurs, nom, couleur);
    setCouleurs(couleurs);
    enregistrer();
}

std::optional<QString> ListeDesEtiquettes::ajouter(const QString& nom, std::optional<CouleurDeTag> couleur)
{
    return inserer(nom, noms_.size(), couleur);
}

std::optional<QString> ListeDesEtiquettes::inserer(
    const QString& nom, qsizetype position, std::optional<CouleurDeTag> couleur)
{
    const auto propre = nettoyerNomDEtiquette(nom);
    if (!propre)
        return std::nullopt;
    for (const QString& existant : noms_) {
        if (memeTexteSansCasse(existant, *propre))
            return existant;
    }
    QStringList noms = noms_;
    noms.insert(std::clamp<qsizetype>(position, 0, noms.size()), *propre);
    setNoms(noms);
    if (couleur) {
        QHash<QString, CouleurDeTag> couleurs = couleurs_;
        changerCouleur(couleurs, *propre, couleur);
        setCouleurs(couleurs);
    }
    enregistrer();
    return propre;
}

bool ListeDesEtiquettes::renommer(
    const QString& ancien, const QString& nouveau, const QList<std::shared_ptr<Photo>>& photos)
{
    const auto propre = nettoyerNomDEtiquette(nouveau);
    if (!propre)
        return false;
    qsizetype position = -1;
    for (qsizetype i = 0; i < noms_.size(); ++i) {
        if (memeTexte(noms_[i], ancien)) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return false;
    const bool change = !memeTexte(*propre, ancien);
    if (change) {
        for (const QString& autre : noms_) {
            if (!memeTexte(autre, ancien) && memeTexteSansCasse(autre, *propre))
                return false;
        }
    }

    QStringList noms = noms_;
    noms[position] = *propre;
    setNoms(noms);
    if (change) {
        QHash<QString, CouleurDeTag> couleurs = couleurs_;
        if (const auto cle = cleDeCouleur(couleurs, ancien)) {
            const CouleurDeTag couleur = couleurs.take(*cle);
            changerCouleur(couleurs, *propre, couleur);
        }
        setCouleurs(couleurs);
    }
    enregistrer();

    for (const auto& photo : photos) {
        QStringList etiquettes = photo->etiquettes();
        bool trouvee = false;
        for (QString& etiquette : etiquettes) {
            if (memeTexte(etiquette, ancien)) {
                etiquette = *propre;
                trouvee = true;
            }
        }
        if (trouvee)
            photo->setEtiquettes(etiquettes);
    }
    return true;
}

void ListeDesEtiquettes::supprimer(const QString& nom, const QList<std::shared_ptr<Photo>>& photos)
{
    QStringList noms = noms_;
    noms.removeIf([&](const QString& existant) { return memeTexte(existant, nom); });
    setNoms(noms);
    QHash<QString, CouleurDeTag> couleurs = couleurs_;
    changerCouleur(couleurs, nom, std::nullopt);
    setCouleurs(couleurs);
    enregistrer();

    for (const auto& photo : photos) {
        QStringList etiquettes = photo->etiquettes();
        if (etiquettes.removeIf([&](const QString& etiquette) { return memeTexte(etiquette, nom); }) > 0)
            photo->setEtiquettes(etiquettes);
    }
}

void ListeDesEtiquettes::ajouterManquantes(const QList<std::shared_ptr<Photo>>& photos)
{
    QStringList etiquettes;
    for (const auto& photo : photos)
        etiquettes.append(photo->etiquettes());
    ajouterManquantes(etiquettes);
}

void ListeDesEtiquettes::ajouterManquantes(const QStringList& etiquettes)
{
    QStringList noms = noms_;
    bool ajoute = false;
    for (const QString& etiquette : etiquettes) {
        const bool connue = std::any_of(
            noms.cbegin(), noms.cend(), [&](const QString& existant) { return memeTexte(existant, etiquette); });
        if (!connue) {
            noms.append(etiquette);
            ajoute = true;
        }
    }
    if (!ajoute)
        return;
    setNoms(noms);
    enregistrer();
}
