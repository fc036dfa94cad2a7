// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/ModeleDeLaColonne.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"

using namespace Qt::Literals::StringLiterals;

ModeleDeLaColonne::ModeleDeLaColonne(ListeDesEtiquettes& liste, QObject* parent)
    : QAbstractListModel(parent), liste(liste)
{
}

void ModeleDeLaColonne::setEntrees(const QList<EntreeDeColonne>& nouvelles)
{
    // The lines kept at both ends (same identity), then the middle replaced.
    const qsizetype ancien = entrees_.size();
    const qsizetype nouveau = nouvelles.size();
    qsizetype debut = 0;
    while (debut < ancien && debut < nouveau && entrees_[debut].cle() == nouvelles[debut].cle())
        ++debut;
    qsizetype fin = 0;
    while (fin < ancien - debut && fin < nouveau - debut
        && entrees_[ancien - 1 - fin].cle() == nouvelles[nouveau - 1 - fin].cle())
        ++fin;

    if (ancien - fin > debut) {
        beginRemoveRows({}, int(debut), int(ancien - fin - 1));
        entrees_.remove(debut, ancien - fin - debut);
        endRemoveRows();
    }
    if (nouveau - fin > debut) {
        beginInsertRows({}, int(debut), int(nouveau - fin - 1));
        for (qsizetype i = debut; i < nouveau - fin; ++i)
            entrees_.insert(i, nouvelles[i]);
        endInsertRows();
    }
    for (int i = 0; i < entrees_.size(); ++i) {
        if (!(entrees_[i] == nouvelles[i])) {
            entrees_[i] = nouvelles[i];
            changerLigne(i);
        }
    }
}

void ModeleDeLaColonne::setFiltre(const std::optional<LibraryFilter>& nouveau)
{
    const LibraryFilter valeur = nouveau.value_or(LibraryFilter::all());
    if (valeur == filtre)
        return;
    const int avant = ligneDe(filtre);
    filtre = valeur;
    if (avant >= 0)
        changerLigne(avant);
    if (const int apres = ligneDe(filtre); apres >= 0)
        changerLigne(apres);
}

void ModeleDeLaColonne::setTagSurvole(const std::optional<QString>& tag)
{
    if (tag == tagSurvole)
        return;
    const std::optional<QString> avant = tagSurvole;
    tagSurvole = tag;
    for (const auto& nom : {avant, tag}) {
        if (nom) {
            if (const int ligne = ligneDe(LibraryFilter::etiquette(*nom)); ligne >= 0)
                changerLigne(ligne);
        }
    }
}

void ModeleDeLaColonne::couleursChangees()
{
    for (int i = 0; i < entrees_.size(); ++i) {
        if (entrees_[i].genre == EntreeDeColonne::Genre::ligne
            && entrees_[i].filtre.cas == LibraryFilter::Cas::etiquette)
            changerLigne(i);
    }
}

int ModeleDeLaColonne::ligneDe(const LibraryFilter& cherche) const
{
    for (int i = 0; i < entrees_.size(); ++i) {
        if (entrees_[i].genre == EntreeDeColonne::Genre::ligne && entrees_[i].filtre == cherche)
            return i;
    }
    return -1;
}

int ModeleDeLaColonne::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(entrees_.size());
}

QVariant ModeleDeLaColonne::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entrees_.size())
        return {};
    const EntreeDeColonne& e = entrees_[index.row()];
    using Genre = EntreeDeColonne::Genre;
    const bool estTag = e.genre == Genre::ligne && e.filtre.cas == LibraryFilter::Cas::etiquette;
    const std::optional<CouleurDeTag> couleur = estTag ? liste.couleur(e.filtre.nom) : std::nullopt;
    switch (role) {
    case Qt::DisplayRole:
        switch (e.genre) {
        case Genre::enTete: return traduire(e.rubrique).toUpper();
        case Genre::indication: return traduire(u"Cliquez sur + pour créer un tag, puis glissez-y des photos."_s);
        case Genre::ligne: return e.filtre.titre();
        }
        return {};
    case Qt::ToolTipRole:
        if (e.genre == Genre::enTete)
            return traduire(e.replie ? u"Déplier"_s : u"Replier"_s);
        if (e.genre == Genre::ligne && e.filtre.cas == LibraryFilter::Cas::batch)
            return e.filtre.nom.startsWith(u'/') ? e.filtre.nom : QString();
        return {};
    case Qt::AccessibleTextRole: return data(index, Qt::DisplayRole);
    case roleGenre: return int(e.genre);
    case roleCompte: return e.compte;
    case roleSelectionnee: return e.genre == Genre::ligne && e.filtre == filtre;
    case roleSymbole:
        if (e.genre != Genre::ligne)
            return {};
        if (estTag)
            return couleur ? u"tag.fill"_s : u"tag"_s;
        return e.filtre.symbole();
    case roleCouleurDeTag: return couleur ? QVariant(int(*couleur)) : QVariant();
    case roleReplie: return e.replie;
    case roleSurvolee: return estTag && tagSurvole == e.filtre.nom;
    case roleRubrique: return e.rubrique;
    case roleAvecPlus: return e.genre == Genre::enTete && e.rubrique == u"Tags"_s && !e.replie;
    default: return {};
    }
}

Qt::ItemFlags ModeleDeLaColonne::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= entrees_.size())
        return Qt::NoItemFlags;
    const EntreeDeColonne& e = entrees_[index.row()];
    Qt::ItemFlags resultat = Qt::ItemIsEnabled;
    if (e.genre == EntreeDeColonne::Genre::ligne && e.filtre.cas == LibraryFilter::Cas::etiquette)
        resultat |= Qt::ItemIsDropEnabled;
    return resultat;
}

void ModeleDeLaColonne::changerLigne(int ligne)
{
    const QModelIndex i = index(ligne);
    Q_EMIT dataChanged(i, i);
}
