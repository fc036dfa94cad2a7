// SPDX-License-Identifier: GPL-3.0-or-later
// Merging into an existing sidecar: what is kept of the file, what is replaced, and the backup.
#include "Metadata/XMPSidecar.h"
#include "Metadata/XMPSidecarInterne.h"

#include "Models/Texte/ComparaisonDeTextes.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/XML/XMLDocument.h"

#include <QFile>
#include <QSet>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace XMPSidecar {
using namespace Interne;

namespace {

// The properties the merge may remove as attributes, and as elements.
const QSet<QString>& attributsRetirables()
{
    static const QSet<QString> noms = [] {
        QSet<QString> n{Noms::ville, Noms::region, Noms::pays, Noms::credit, Noms::source, Noms::titreCourt,
            Noms::dateCreation, Noms::marque, Noms::conditions, Noms::droits, Noms::lieu, Noms::langues};
        for (const ChampTexte& simple : textesSimples())
            n.insert(simple.nom);
        return n;
    }();
    return noms;
}

const QSet<QString>& elementsRetirables()
{
    static const QSet<QString> noms = [] {
        QSet<QString> n{Noms::titre, Noms::description, Noms::sujets, Noms::titreCourt, Noms::ville, Noms::region,
            Noms::pays, Noms::credit, Noms::source, Noms::dateCreation, Noms::conditions, Noms::marque, Noms::droits,
            Noms::createurs, Noms::lieu, Noms::evenement, Noms::payload, Noms::langues};
        for (const ChampTexte& simple : textesSimples())
            n.insert(simple.nom);
        for (const ChampListe& simple : listesSimples())
            n.insert(simple.nom);
        return n;
    }();
    return noms;
}

// The properties a Fields value writes.
QSet<QString> nomsTouches(const Fields& f)
{
    QSet<QString> noms;
    const auto si = [&](bool condition, const QString& nom) {
        if (condition)
            noms.insert(nom);
    };
    const std::pair<const QString&, const QString&> textes[]
        = {{Noms::ville, f.city}, {Noms::region, f.region}, {Noms::pays, f.country}, {Noms::credit, f.credit},
            {Noms::source, f.source}, {Noms::lieu, f.location}, {Noms::titreCourt, f.headline},
            {Noms::createurs, f.creator}, {Noms::droits, f.rights}, {Noms::conditions, f.usageTerms},
            {Noms::evenement, f.evenement}, {Noms::payload, f.payload}, {Noms::langues, f.langues}};
    for (const auto& [nom, valeur] : textes)
        si(!valeur.isEmpty(), nom);
    si(!f.keywords.isEmpty(), Noms::sujets);
    for (const ChampTexte& simple : textesSimples())
        si(!(f.*simple.champ).isEmpty(), simple.nom);
    for (const ChampListe& simple : listesSimples())
        si(!(f.*simple.champ).isEmpty(), simple.nom);
    si(f.dateCreated.has_value(), Noms::dateCreation);
    for (const auto& [nom, xDefautTexte] : {std::pair{Noms::titre, f.title}, {Noms::description, f.caption}})
        si(!xDefautTexte.isEmpty() || !f.entrees.value(nom).isEmpty() || !f.entreesRetirees.value(nom).isEmpty(), nom);
    return noms;
}

// The value the file holds for a property: from the first description that has it as a
// non-empty attribute or as an element.
QString valeurExistante(const QList<XMLElement>& descriptions, const QString& nom)
{
    for (const XMLElement& description : descriptions) {
        const std::optional<QString> attribut = description.attribut(nom);
        if (attribut && !attribut->isEmpty())
            return *attribut;
        const std::optional<XMLElement> propriete = enfantParNom(description, nom);
        if (!propriete)
            continue;
        const std::optional<XMLElement> alt = premierEnfantLocal(*propriete, {u"Alt"});
        if (!alt)
            return propriete->valeurTexte().trimmed();
        const QList<XMLElement> items = alt->elementsEnfants();
        for (const QString& langue : {xDefault, QString()}) {
            for (const XMLElement& item : items) {
                if (langueDe(item) == langue)
                    return item.valeurTexte();
            }
        }
        return {};
    }
    return {};
}

// The items of the property's bag or sequence in the first description that has some, untrimmed,
// empty ones included.
QStringList listeExistante(const QList<XMLElement>& descriptions, const QString& nom)
{
    for (const XMLElement& description : descriptions) {
        const std::optional<XMLElement> propriete = enfantParNom(description, nom);
        const std::optional<XMLElement> tableau
            = propriete ? premierEnfantLocal(*propriete, {u"Bag", u"Seq"}) : std::nullopt;
        if (!tableau)
            continue;
        QStringList items;
        for (const XMLElement& item : tableau->elementsEnfants())
            items.append(item.valeurTexte());
        if (!items.isEmpty())
            return items;
    }
    return {};
}

// The text of one language among alternatives: the non-empty one of that very tag, else the first
// non-empty one of the same language.
QString texteDansLaLangue(const Traductions& alternatives, const QString& langue)
{
    const QString etiquette = langue.toLower();
    std::optional<QString> premier;
    for (const Traduction& alternative : alternatives) {
        if (alternative.texte.isEmpty() || !memeLangue(alternative.langue, langue))
            continue;
        if (alternative.langue.toLower() == etiquette)
            return alternative.texte;
        if (!premier)
            premier = alternative.texte;
    }
    return premier.value_or(QString());
}

// The copy of the sidecar as it was before the application first wrote into it: made under a
// temporary name and moved into place only when nothing is there, so that a backup is never
// replaced, even by a merge running at the same moment. A backup that cannot be made is no
// reason to stop.
void sauvegarderUneFois(const QString& chemin, const QByteArray& octets)
{
    const QString sauvegarde = cheminDeSauvegarde(chemin);
    if (SystemeDeFichiers::existe(sauvegarde))
        return;
    QTemporaryFile temporaire(sauvegarde + u".XXXXXX"_s);
    if (!temporaire.open() || temporaire.write(octets) != octets.size() || !temporaire.flush())
        return;
    temporaire.setPermissions(QFile::permissions(chemin));
    temporaire.close();
    // On success the temporary name no longer exists; on failure it is removed with the object.
    SystemeDeFichiers::deplacerSansEcraser(temporaire.fileName(), sauvegarde);
}

// Steps 4 to 12 of the merge: the values adjusted to what the file holds.
Fields valeursAEcrire(const Fields& champs, const QList<XMLElement>& d)
{
    Fields f = champs;
    const QString titreExistant = texte(d, Noms::titre);
    if (!f.titreChoisi && !titreExistant.isEmpty() && !f.titresANous.contains(titreExistant))
        f.title.clear();
    if (f.title.isEmpty()) {
        f.headline.clear();
    } else if (const QString titreCourt = texte(d, Noms::titreCourt);
               !f.titreChoisi && !titreCourt.isEmpty() && !f.titresANous.contains(titreCourt)) {
        f.headline.clear();
    }

    for (const QString& nom : {Noms::titre, Noms::description})
        f.entrees.insert(nom, alternativesRetenues(f.entrees.value(nom), alternatives(d, nom)));
    if (f.entrees.contains(Noms::titre)) {
        const Traductions titresExistants = alternatives(d, Noms::titre);
        Traductions gardees;
        for (const Traduction& entree : f.entrees.value(Noms::titre)) {
            bool garder = f.titresChoisis.contains(entree.langue);
            if (!garder && !(f.title.isEmpty() && (entree.langue == u"en" || entree.langue == u"fr"))) {
                const QString existant = texteDansLaLangue(titresExistants, entree.langue);
                garder = existant.isEmpty() || f.titresANous.contains(existant);
            }
            if (garder)
                gardees.append(entree);
        }
        f.entrees.insert(Noms::titre, gardees);
    }
    for (const auto& [nom, xDefautTexte] : {std::pair{Noms::titre, &f.title}, {Noms::description, &f.caption}}) {
        if ((!f.entrees.value(nom).isEmpty() || !f.entreesRetirees.value(nom).isEmpty()) && xDefautTexte->isEmpty())
            *xDefautTexte = valeurExistante(d, nom);
    }

    if (!f.creator.isEmpty())
        f.auteursSuivants = premierPuisExistants(f.creator, listeExistante(d, Noms::createurs)).mid(1);
    if (!f.categoriesSupp.isEmpty())
        f.categoriesSupp = premierPuisExistants(f.categoriesSupp.first(), listeExistante(d, Noms::categoriesSupp));

    const QSet<QString> touches = nomsTouches(f);
    for (const QString& nom : {Noms::titre, Noms::description, Noms::droits, Noms::conditions, Noms::evenement}) {
        if (!touches.contains(nom))
            continue;
        const QSet<QString> retirees = f.entreesRetirees.value(nom);
        Traductions existantes = alternatives(d, nom);
        existantes.removeIf([&](const Traduction& t) { return retirees.contains(t.langue.toLower()); });
        if (!existantes.isEmpty())
            f.autresLangues.insert(nom, existantes);
    }
    if (!texte(d, Noms::nomOrigine).isEmpty())
        f.nomOrigine.clear();
    return f;
}

// The properties to take out of every description before the new values go in.
QSet<QString> nomsARetirer(const Fields& f, const QList<XMLElement>& d)
{
    QSet<QString> noms = nomsTouches(f);
    for (auto it = f.retirerSiEgal.cbegin(); it != f.retirerSiEgal.cend(); ++it) {
        if (!noms.contains(it.key()) && it.value().contains(texte(d, it.key())))
            noms.insert(it.key());
    }
    if (f.langues.isEmpty() && !texte(d, Noms::langues).isEmpty())
        noms.insert(Noms::langues);
    return noms;
}

// Last description first: one nested in a removed property is seen before it goes with it.
void retirer(const QSet<QString>& noms, const QList<XMLElement>& descriptions)
{
    for (auto courante = descriptions.crbegin(); courante != descriptions.crend(); ++courante) {
        XMLElement description = *courante;
        for (const XMLElement::Attribut& attribut : description.attributs()) {
            if (noms.contains(attribut.nom) && attributsRetirables().contains(attribut.nom))
                description.retirerAttribut(attribut.nom);
        }
        const QList<XMLElement> enfants = description.elementsEnfants();
        for (auto it = enfants.crbegin(); it != enfants.crend(); ++it) {
            if (noms.contains(it->nom()) && elementsRetirables().contains(it->nom()))
                description.retirer(*it);
        }
    }
}

} // namespace

QStringList premierPuisExistants(const QString& texte, const QStringList& existants)
{
    const QString reference = sansDiacritiques(texte);
    QStringList resultat{texte};
    for (const QString& existant : existants.mid(1)) {
        if (!existant.trimmed().isEmpty() && !memeTexteSansCasse(sansDiacritiques(existant), reference))
            resultat.append(existant);
    }
    return resultat;
}

void Interne::fusionner(const Fields& champs, const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw SidecarError::fichier(ErreurSysteme::depuisFichierQt(fichier.error(), fichier.errorString()));
    const QByteArray octets = fichier.readAll();
    fichier.close();
    auto lu = XMLDocument::lire(octets);
    if (const ErreurXML* erreur = std::get_if<ErreurXML>(&lu))
        throw SidecarError::malforme(*erreur);
    const XMLDocument& document = std::get<XMLDocument>(lu);
    const QList<XMLElement> d = descriptions(document);
    if (d.isEmpty())
        throw SidecarError::unreadable();

    sauvegarderUneFois(chemin, octets);
    const Fields f = valeursAEcrire(champs, d);
    XMLElement cible = d.first();
    declarerEspaces(cible);
    retirer(nomsARetirer(f, d), d);
    ecrireChampsDans(f, cible, descriptions(document));
    ecrireAtomiquement(chemin, serialiser(document));
}

} // namespace XMPSidecar
