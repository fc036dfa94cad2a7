// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"

FicheDeLangue Photo::fiche(MetadataLanguage langue) const
{
    switch (langue) {
    case MetadataLanguage::anglais: return {titre(), captionEN(), tagsEN()};
    case MetadataLanguage::francais: return {titreFR(), captionFR(), tagsFR()};
    case MetadataLanguage::allemand:
    case MetadataLanguage::espagnol:
    case MetadataLanguage::chinois: break;
    }
    return FicheDeLangue::lireDansAutresLangues(autresLangues(), langue);
}

void Photo::enregistrerFiche(const FicheDeLangue& fiche, MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::anglais:
        setTitre(fiche.titre);
        setCaptionEN(fiche.legende);
        setTagsEN(fiche.motsCles);
        return;
    case MetadataLanguage::francais:
        setTitreFR(fiche.titre);
        setCaptionFR(fiche.legende);
        setTagsFR(fiche.motsCles);
        return;
    case MetadataLanguage::allemand:
    case MetadataLanguage::espagnol:
    case MetadataLanguage::chinois: break;
    }
    if (auto nouvelles = FicheDeLangue::ecritureDansAutresLangues(fiche, langue, autresLangues()))
        setAutresLangues(*nouvelles);
}

QMap<MetadataLanguage, FicheDeLangue> Photo::fiches() const
{
    QMap<MetadataLanguage, FicheDeLangue> toutes = FicheDeLangue::decoderAutresLangues(autresLangues());
    toutes.insert(MetadataLanguage::anglais, fiche(MetadataLanguage::anglais));
    toutes.insert(MetadataLanguage::francais, fiche(MetadataLanguage::francais));
    for (const MetadataLanguage langue : languesSupplementaires) {
        if (!toutes.contains(langue))
            toutes.insert(langue, FicheDeLangue{});
    }
    return toutes;
}

QList<MetadataLanguage> Photo::languesRemplies() const
{
    QList<MetadataLanguage> remplies;
    if (!fiche(MetadataLanguage::anglais).estVide())
        remplies.append(MetadataLanguage::anglais);
    if (!fiche(MetadataLanguage::francais).estVide())
        remplies.append(MetadataLanguage::francais);
    const auto partagees = FicheDeLangue::decoderAutresLangues(autresLangues());
    for (const MetadataLanguage langue : languesSupplementaires) {
        if (partagees.contains(langue))
            remplies.append(langue);
    }
    return remplies;
}

template <class T>
void Photo::changerChampDeFiche(MetadataLanguage langue, T FicheDeLangue::*champ, const T& valeur)
{
    FicheDeLangue actuelle = fiche(langue);
    if (actuelle.*champ == valeur)
        return;
    actuelle.*champ = valeur;
    enregistrerFiche(actuelle, langue);
}
template void Photo::changerChampDeFiche(MetadataLanguage, QString FicheDeLangue::*, const QString&);
template void Photo::changerChampDeFiche(MetadataLanguage, QStringList FicheDeLangue::*, const QStringList&);

QString Photo::titreAllemand() const
{
    return fiche(MetadataLanguage::allemand).titre;
}
void Photo::setTitreAllemand(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::allemand, &FicheDeLangue::titre, valeur);
}
QString Photo::legendeAllemand() const
{
    return fiche(MetadataLanguage::allemand).legende;
}
void Photo::setLegendeAllemand(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::allemand, &FicheDeLangue::legende, valeur);
}
QStringList Photo::motsClesAllemand() const
{
    return fiche(MetadataLanguage::allemand).motsCles;
}
void Photo::setMotsClesAllemand(const QStringList& valeur)
{
    changerChampDeFiche(MetadataLanguage::allemand, &FicheDeLangue::motsCles, valeur);
}

QString Photo::titreEspagnol() const
{
    return fiche(MetadataLanguage::espagnol).titre;
}
void Photo::setTitreEspagnol(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::espagnol, &FicheDeLangue::titre, valeur);
}
QString Photo::legendeEspagnol() const
{
    return fiche(MetadataLanguage::espagnol).legende;
}
void Photo::setLegendeEspagnol(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::espagnol, &FicheDeLangue::legende, valeur);
}
QStringList Photo::motsClesEspagnol() const
{
    return fiche(MetadataLanguage::espagnol).motsCles;
}
void Photo::setMotsClesEspagnol(const QStringList& valeur)
{
    changerChampDeFiche(MetadataLanguage::espagnol, &FicheDeLangue::motsCles, valeur);
}

QString Photo::titreChinois() const
{
    return fiche(MetadataLanguage::chinois).titre;
}
void Photo::setTitreChinois(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::chinois, &FicheDeLangue::titre, valeur);
}
QString Photo::legendeChinois() const
{
    return fiche(MetadataLanguage::chinois).legende;
}
void Photo::setLegendeChinois(const QString& valeur)
{
    changerChampDeFiche(MetadataLanguage::chinois, &FicheDeLangue::legende, valeur);
}
QStringList Photo::motsClesChinois() const
{
    return fiche(MetadataLanguage::chinois).motsCles;
}
void Photo::setMotsClesChinois(const QStringList& valeur)
{
    changerChampDeFiche(MetadataLanguage::chinois, &FicheDeLangue::motsCles, valeur);
}
