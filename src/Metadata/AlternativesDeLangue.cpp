// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/AlternativesDeLangue.h"

#include "Files/ImageFileService.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "Metadata/EditorialPayload.h"
#include "Metadata/FormationDuTexte.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"
#include "platform/Image/MetadonneesDImage.h"
#include "platform/XML/XMLDocument.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using XMPSidecar::Traduction;
using XMPSidecar::Traductions;

namespace {

namespace Nom = XMPSidecar::Nom;

// The properties whose alternatives the plan carries over as the file holds them.
const std::array<QString, 3>& proprietesMisesDeCote()
{
    static const std::array<QString, 3> noms{Nom::droits, Nom::conditions, Nom::evenement};
    return noms;
}

bool estBlanc(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

bool coche(const JeuDeChamps& jeu, const QString& nom)
{
    return jeu.noms.contains(nom);
}

// The title a sheet gives before preparation: its own, else its caption cut at a word.
QString titreBrut(const FicheDeLangue& fiche)
{
    return fiche.titre.isEmpty() ? couperAuMot(fiche.legende, limiteDuTitreDerive) : fiche.titre;
}

QString texteBrut(const QString& propriete, const FicheDeLangue& fiche)
{
    return propriete == Nom::titre ? titreBrut(fiche) : fiche.legende;
}

// The comparison key of an alternative: its lower-cased tag, U+001F, its normalised text.
QString cle(const Traduction& alternative)
{
    return alternative.langue.toLower() + QChar(0x1F) + XMPSidecar::normaliser(alternative.texte);
}

QStringList clesTriees(const Traductions& alternatives)
{
    QStringList cles;
    for (const Traduction& alternative : alternatives)
        cles.append(cle(alternative));
    cles.sort();
    return cles;
}

std::optional<XMLDocument> documentDuPaquet(const QByteArray& fichier, const QString& type)
{
    const auto plage = PaquetXMP::plage(fichier, type);
    if (!plage)
        return std::nullopt;
    auto document = XMLDocument::lire(fichier.mid(plage->debut, plage->taille()));
    if (auto* lu = std::get_if<XMLDocument>(&document))
        return std::move(*lu);
    return std::nullopt;
}

bool memeLangue(const QString& a, const QString& b)
{
    if (a.toLower() == b.toLower())
        return true;
    const auto langueA = depuisCode(a);
    const auto langueB = depuisCode(b);
    return langueA && langueB && langueA->langue == langueB->langue;
}

// The file's non-empty text in the entry's language, preferring the same tag.
std::optional<QString> texteExistant(const Traduction& entree, const Traductions& existantes)
{
    std::optional<QString> premier;
    for (const Traduction& existante : existantes) {
        if (existante.texte.isEmpty() || !memeLangue(existante.langue, entree.langue))
            continue;
        if (existante.langue.toLower() == entree.langue.toLower())
            return existante.texte;
        if (!premier)
            premier = existante.texte;
    }
    return premier;
}

// Derived titles yield to a text in the file that the application never wrote; English and French
// derived titles are not written at all when no title goes into x-default.
Traductions titresRetenus(
    const Traductions& titres, const Traductions& existantes, const ListesParLangue& listes, const SourceDuPlan& source)
{
    Traductions retenus;
    for (const Traduction& titre : titres) {
        if (listes.titresExplicites.contains(titre.langue)) {
            retenus.append(titre);
            continue;
        }
        if (!source.xDefault.contains(Nom::titre) && (titre.langue == u"en" || titre.langue == u"fr"))
            continue;
        const auto existant = texteExistant(titre, existantes);
        if (existant && !source.textesANous.contains(*existant))
            continue;
        retenus.append(titre);
    }
    return retenus;
}

Traductions enMinuscules(Traductions alternatives)
{
    for (Traduction& alternative : alternatives)
        alternative.langue = alternative.langue.toLower();
    return alternatives;
}

Traductions sansLangues(const Traductions& alternatives, const QSet<QString>& langues)
{
    Traductions restantes;
    for (const Traduction& alternative : alternatives) {
        if (!langues.contains(alternative.langue.toLower()))
            restantes.append(alternative);
    }
    return restantes;
}

// The file's alternatives of the properties, from its packet when it parses, else from the
// image layer's reading. The flag says whether the packet was read.
std::pair<AlternativesParPropriete, bool> alternativesDuFichier(const SourceDuPlan& source)
{
    AlternativesParPropriete existantes;
    if (source.octets != nullptr && PaquetXMP::typesGeres().contains(source.type)) {
        if (const auto document = documentDuPaquet(*source.octets, source.type)) {
            for (const QString& nom : {Nom::description, Nom::titre})
                existantes.insert(nom, XMPSidecar::traductions(nom, *document));
            for (const QString& nom : proprietesMisesDeCote())
                existantes.insert(nom, XMPSidecar::traductions(nom, *document));
            return {existantes, true};
        }
    }
    for (const QString& nom : {Nom::description, Nom::titre}) {
        const auto balise = source.metadonnees != nullptr ? source.metadonnees->balise(nom) : std::nullopt;
        existantes.insert(nom, balise ? ImageFileService::translations(*balise) : Traductions());
    }
    return {existantes, false};
}

} // namespace

QString codeDAlternative(MetadataLanguage langue)
{
    return langue == MetadataLanguage::chinois ? u"zh-Hans"_s : code(langue);
}

ListesParLangue alternativesParLangue(
    const FichesParLangue& fiches, const JeuDeChamps& jeu, const ReglesDeTexte& regles)
{
    ListesParLangue listes;
    const bool descriptions = coche(jeu, Nom::description);
    const bool titres = coche(jeu, Nom::titre);
    for (const MetadataLanguage langue : Vocabulaire<MetadataLanguage>::cas) {
        const auto fiche = fiches.constFind(langue);
        if (fiche == fiches.cend())
            continue;
        const QString codeLangue = codeDAlternative(langue);
        const QString description = preparerTexte(fiche->legende, regles);
        if (descriptions && !estBlanc(description))
            listes.descriptions.append({codeLangue, description});
        const QString titre = couperTexte(preparerTexte(titreBrut(*fiche), regles), limiteDuTitreEcrit);
        if (titres && !estBlanc(titre)) {
            listes.titres.append({codeLangue, titre});
            if (!fiche->titre.isEmpty())
                listes.titresExplicites.insert(codeLangue);
        }
    }
    return listes;
}

QMap<QString, QSet<QString>> alternativesPerimees(const AlternativesParPropriete& existantes,
    const std::optional<EditorialPayload>& precedent, const FichesParLangue& fiches, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles)
{
    QMap<QString, QSet<QString>> perimees;
    if (!precedent)
        return perimees;
    const FichesParLangue anciennes = precedent->fiches();
    for (const QString& propriete : {Nom::description, Nom::titre}) {
        if (!coche(jeu, propriete))
            continue;
        for (const Traduction& existante : existantes.value(propriete)) {
            const auto langue = depuisCode(existante.langue);
            if (!langue || !langue->exact)
                continue;
            if (!estBlanc(texteBrut(propriete, fiches.value(langue->langue))))
                continue;
            const QString ancien = texteBrut(propriete, anciennes.value(langue->langue));
            if (ancien.isEmpty())
                continue;
            const QString prepare = preparerTexte(ancien, regles);
            if (existante.texte == prepare || existante.texte == couperTexte(prepare, limiteDuTitreEcrit)
                || memeMotCle(existante.texte, ancien))
                perimees[propriete].insert(existante.langue.toLower());
        }
    }
    return perimees;
}

std::optional<AlternativesParPropriete> planDesAlternatives(const FichesParLangue& fiches, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles, const SourceDuPlan& source, MetadonneesDImage& destination)
{
    const ListesParLangue listes = alternativesParLangue(fiches, jeu, regles);
    const auto [existantes, paquetLu] = alternativesDuFichier(source);

    AlternativesParPropriete miseDeCote;
    if (paquetLu) {
        for (const QString& nom : proprietesMisesDeCote())
            miseDeCote.insert(nom, existantes.value(nom));
    }

    const AlternativesParPropriete nouvelles{
        {Nom::description, XMPSidecar::alternativesRetenues(listes.descriptions, existantes.value(Nom::description))},
        {Nom::titre, XMPSidecar::alternativesRetenues(listes.titres, existantes.value(Nom::titre))},
    };
    const bool rien
        = std::all_of(nouvelles.cbegin(), nouvelles.cend(), [](const Traductions& l) { return l.isEmpty(); })
        && existantes.value(Nom::description).isEmpty() && existantes.value(Nom::titre).isEmpty();
    if (rien)
        return paquetLu ? std::optional(miseDeCote) : std::nullopt;

    const std::optional<EditorialPayload> aucun;
    const auto perimees = alternativesPerimees(
        existantes, source.precedent != nullptr ? *source.precedent : aucun, fiches, jeu, regles);

    AlternativesParPropriete plan;
    for (const QString& propriete : {Nom::description, Nom::titre}) {
        const Traductions& existantesDeLaPropriete = existantes.value(propriete);
        Traductions nouvellesDeLaPropriete = nouvelles.value(propriete);
        if (propriete == Nom::titre)
            nouvellesDeLaPropriete = titresRetenus(nouvellesDeLaPropriete, existantesDeLaPropriete, listes, source);

        std::optional<QString> xDefault;
        if (source.xDefault.contains(propriete))
            xDefault = source.xDefault.value(propriete);
        else if (source.metadonnees != nullptr)
            xDefault = source.metadonnees->texte(QString(propriete + u"[x-default]"_s));

        Traductions retenues = existantesDeLaPropriete;
        bool reconstruire = false;
        const QSet<QString> perimeesDeLaPropriete = perimees.value(propriete);
        if (!perimeesDeLaPropriete.isEmpty() && xDefault) {
            const Traductions sansPerimees = sansLangues(existantesDeLaPropriete, perimeesDeLaPropriete);
            const Traductions fusion = XMPSidecar::fusionnerTraductions(sansPerimees, nouvellesDeLaPropriete);
            // A single remaining entry that differs from x-default would lose its language: keep
            // the stale ones then.
            if (!(fusion.size() == 1 && fusion.first().texte != *xDefault)) {
                retenues = sansPerimees;
                reconstruire = true;
            }
        }
        const Traductions finale = XMPSidecar::fusionnerTraductions(retenues, enMinuscules(nouvellesDeLaPropriete));

        if (reconstruire) {
            destination.poserBalise(propriete,
                BaliseXMP::vide(BaliseXMP::Type::alternative, u"dc"_s, propriete.sliced(propriete.indexOf(u':') + 1)));
            destination.poserTexte(QString(propriete + u"[x-default]"_s), *xDefault);
        }
        if (!reconstruire && !source.xDefault.contains(propriete) && finale.size() < 2) {
            plan.insert(propriete, existantesDeLaPropriete);
            continue;
        }
        plan.insert(propriete, finale);
        for (const Traduction& alternative : finale)
            destination.poserTexte(QString(propriete + u'[' + alternative.langue + u']'), alternative.texte);
    }

    if (!paquetLu)
        return std::nullopt;
    for (auto it = miseDeCote.cbegin(); it != miseDeCote.cend(); ++it) {
        if (!plan.contains(it.key()))
            plan.insert(it.key(), it.value());
    }
    return plan;
}

std::optional<QStringList> alternativesDifferentes(
    const QByteArray& fichier, const QString& type, const AlternativesParPropriete& attendues)
{
    const auto document = documentDuPaquet(fichier, type);
    if (!document)
        return std::nullopt;
    QStringList differentes;
    // QMap iterates its keys in ascending order.
    for (auto it = attendues.cbegin(); it != attendues.cend(); ++it) {
        if (clesTriees(XMPSidecar::traductions(it.key(), *document)) != clesTriees(it.value()))
            differentes.append(it.key());
    }
    return differentes;
}

std::optional<QByteArray> appliquerLePlan(
    const QByteArray& fichier, const QString& type, const AlternativesParPropriete& plan)
{
    const auto differentes = alternativesDifferentes(fichier, type, plan);
    if (!differentes) {
        const bool vide = std::all_of(plan.cbegin(), plan.cend(), [](const Traductions& l) { return l.isEmpty(); });
        return vide ? std::optional(fichier) : std::nullopt;
    }
    if (differentes->isEmpty())
        return fichier;
    auto texte = PaquetXMP::texte(fichier, type);
    if (!texte)
        return std::nullopt;
    QString paquet = *texte;
    for (const QString& nom : *differentes) {
        auto remplace = XMPSidecar::remplacerAlternatives(nom, plan.value(nom), paquet);
        if (!remplace)
            return std::nullopt;
        paquet = std::move(*remplace);
    }
    auto nouveau = PaquetXMP::remplacer(fichier, type, paquet.toUtf8());
    if (!nouveau)
        return std::nullopt;
    const auto verification = alternativesDifferentes(*nouveau, type, plan);
    if (!verification || !verification->isEmpty())
        return std::nullopt;
    return std::move(*nouveau);
}
