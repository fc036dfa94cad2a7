// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/RelectureDesRetouches.h"

#include "Files/ImageFileService.h"
#include "Files/Import/RemplissageDepuisLesFaits.h"
#include "Library/Annulations/Annulations.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/CouperAuMot.h"
#include "Models/Texte/MotsCles.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/FileSerie.h"

#include <QFileInfo>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace RelectureDesRetouches {

namespace {

// Every search over languages runs in declaration order.
constexpr auto ordreDesLangues = Vocabulaire<MetadataLanguage>::cas;
using Fiches = QMap<MetadataLanguage, FicheDeLangue>;

// No lock guards the kept readings: the queue job in memoriser() only gathers its results and
// leaves the insertion to the main thread. Any new caller must stay on that thread too.
QHash<QString, Releve>& table()
{
    static QHash<QString, Releve> lues;
    return lues;
}

FileSerie& file()
{
    static FileSerie serie(u"pictavo.relecture-des-retouches"_s, QThread::LowPriority);
    return serie;
}

// The first language whose sheet's text is the same as `texte` (the sheet's text first).
std::optional<MetadataLanguage> premiereLangue(
    const Fiches& fiches, const QString& texte, const std::function<QString(const FicheDeLangue&)>& champ)
{
    for (const MetadataLanguage langue : ordreDesLangues) {
        // A language without a sheet is passed over, so it cannot match as if it had an empty
        // text.
        const auto fiche = fiches.constFind(langue);
        if (fiche != fiches.cend() && memeMotCle(champ(*fiche), texte))
            return langue;
    }
    return std::nullopt;
}

// The file's own alternatives win over the application's record: a text found under one language
// in `duFichier` and another in `duBloc` gets the first.
std::optional<MetadataLanguage> langueDuTexte(const QString& texte, const Fiches& duFichier, const Fiches& duBloc,
    const std::function<QString(const FicheDeLangue&)>& champ)
{
    // Without this return, an empty text would be compared with sheets that leave the field empty.
    if (texte.isEmpty())
        return std::nullopt;
    if (const auto langue = premiereLangue(duFichier, texte, champ))
        return langue;
    return premiereLangue(duBloc, texte, champ);
}

QString legendeDe(const FicheDeLangue& fiche)
{
    return fiche.legende;
}

// A sheet's title, or the title the writer derives from its caption.
QString titreOuDerive(const FicheDeLangue& fiche)
{
    // The constructor of Releve compares this form with the file's title, so a title derived from
    // a caption still finds its language although the sheet's title is empty.
    return fiche.titre.isEmpty() ? couperAuMot(fiche.legende, 64) : fiche.titre;
}

template <class Valeur>
void ecrireChamp(Photo& photo, MetadataLanguage langue, Valeur FicheDeLangue::*champ, const Valeur& valeur)
{
    // The whole sheet is read, changed in one field and stored again, so the language's other
    // fields keep their values.
    FicheDeLangue fiche = photo.fiche(langue);
    fiche.*champ = valeur;
    photo.enregistrerFiche(fiche, langue);
}

// A title or a caption: the changed per-language alternatives, then the main text, into the field
// of its language. Gives the number of fields changed.
struct TransfertDeTexte {
    QString FicheDeLangue::*champ;
    const Releve& nouveau;
    const Releve& garde;
    Photo& photo;

    // Alternatives go first because they name their language themselves. If the French alternative
    // and the main text both change to "Port", the loop writes French, the main text resolves to
    // French and the result is 1, not 2.
    int transferer(const QString& texteNouveau, const QString& texteGarde, std::optional<MetadataLanguage> langueGardee,
        const std::function<MetadataLanguage()>& parDefaut) const
    {
        QSet<MetadataLanguage> changees;
        for (const MetadataLanguage langue : ordreDesLangues) {
            // An absent language reads as an empty text, and an empty text is never copied: an
            // alternative removed from the file leaves the photo's text in place.
            const QString valeur = nouveau.langues.value(langue).*champ;
            if (!valeur.isEmpty() && valeur != garde.langues.value(langue).*champ) {
                ecrireChamp(photo, langue, champ, valeur);
                changees.insert(langue);
            }
        }
        const int deja = int(changees.size());
        if (texteNouveau == texteGarde || texteNouveau.isEmpty())
            return deja;
        // The language comes from the new alternatives, then from the kept reading, and only then
        // from `parDefaut`, which is called just when both give none.
        auto langue
            = premiereLangue(nouveau.langues, texteNouveau, [this](const FicheDeLangue& f) { return f.*champ; });
        if (!langue)
            langue = langueGardee;
        // The alternative already written in this language stands; the main text neither
        // overwrites it nor counts again.
        if (langue && changees.contains(*langue))
            return deja;
        ecrireChamp(photo, langue ? *langue : parDefaut(), champ, texteNouveau);
        return deja + 1;
    }
};

// The first language whose field in the transient photo is the same text; none otherwise.
std::optional<MetadataLanguage> langueDansLImport(
    const Photo& importee, const QString& texte, QString FicheDeLangue::*champ)
{
    return premiereLangue(importee.fiches(), texte, [champ](const FicheDeLangue& f) { return f.*champ; });
}

// Compares the two readings field by field and writes the differences into `photo`; `importee`
// serves only to find a language when the kept reading has none. A field emptied in the file is
// left alone in the photo.
int transferer(const Releve& nouveau, const Releve& garde, const Photo& importee, Photo& photo)
{
    int nombre = 0;
    const TransfertDeTexte legendes{&FicheDeLangue::legende, nouveau, garde, photo};
    nombre += legendes.transferer(nouveau.legende, garde.legende, garde.langueLegende, [&] {
        return langueDansLImport(importee, nouveau.legende, &FicheDeLangue::legende)
            .value_or(MetadataLanguage::anglais);
    });

    if (nouveau.motsCles != garde.motsCles && !nouveau.motsCles.isEmpty()) {
        if (garde.langueMotsCles) {
            ecrireChamp(photo, *garde.langueMotsCles, &FicheDeLangue::motsCles, nouveau.motsCles);
        } else {
            // No language is known for the keywords, so the first sheet with keywords in the
            // transient photo decides, and its own list is the one written.
            const Fiches fiches = importee.fiches();
            MetadataLanguage langue = MetadataLanguage::anglais;
            for (const MetadataLanguage candidate : ordreDesLangues) {
                if (!fiches.value(candidate).motsCles.isEmpty()) {
                    langue = candidate;
                    break;
                }
            }
            ecrireChamp(photo, langue, &FicheDeLangue::motsCles, fiches.value(langue).motsCles);
        }
        // The imported tags take the file's full list whichever sheet was written above, and both
        // writes count as one field.
        photo.setImportedTags(nouveau.motsCles);
        ++nombre;
    }

    // A title of unknown language is looked for among the transient photo's titles, then among its
    // captions, before English is taken.
    const TransfertDeTexte titres{&FicheDeLangue::titre, nouveau, garde, photo};
    nombre += titres.transferer(nouveau.titre, garde.titre, garde.langueTitre, [&] {
        return langueDansLImport(importee, nouveau.titre, &FicheDeLangue::titre)
            .value_or(langueDansLImport(importee, nouveau.titre, &FicheDeLangue::legende)
                          .value_or(MetadataLanguage::anglais));
    });

    // Fields without a language: each pair ties a reading's member to the photo's setter, so a new
    // field of this kind needs one more line here and the array's size raised.
    const std::array<std::pair<QString Releve::*, void (Photo::*)(const QString&)>, 8> simples{{
        {&Releve::ville, &Photo::setCity},
        {&Releve::region, &Photo::setRegion},
        {&Releve::pays, &Photo::setCountry},
        {&Releve::lieu, &Photo::setLieuPrecis},
        {&Releve::auteur, &Photo::setPseudonym},
        {&Releve::credit, &Photo::setCredit},
        {&Releve::source, &Photo::setSource},
        {&Releve::droits, &Photo::setCopyright},
    }};
    for (const auto& [champ, ecrire] : simples) {
        if (nouveau.*champ != garde.*champ && !(nouveau.*champ).isEmpty()) {
            (photo.*ecrire)(nouveau.*champ);
            ++nombre;
        }
    }

    // Checked after all the transfers, since they may have completed the description. Only a photo
    // still to be processed, or whose raw status matches no known value, moves on; the change is
    // not part of the count.
    const auto statut = depuisRawValue<PhotoStatus>(photo.statusRaw());
    if ((!statut || *statut == PhotoStatus::aTraiter) && photo.hasCompleteDescription())
        photo.setStatus(PhotoStatus::pret);
    return nombre;
}

} // namespace

Releve::Releve(const ImageFileService::FileFacts& faits)
    : legende(faits.existingCaption), motsCles(faits.existingKeywords), titre(faits.existingTitle),
      ville(faits.existingCity), region(faits.existingRegion), pays(faits.existingCountry),
      lieu(faits.existingLocation), auteur(faits.existingCreator), credit(faits.existingCredit),
      source(faits.existingSource), droits(faits.existingRights), langues(faits.fichesDesTraductions())
{
    // A file without the application's record gives an empty map, so the searches below find
    // nothing there instead of reading through a null payload.
    const Fiches duBloc = faits.payload ? faits.payload->fiches() : Fiches();
    langueLegende = langueDuTexte(legende, langues, duBloc, legendeDe);
    langueTitre = langueDuTexte(titre, langues, duBloc, titreOuDerive);
    // Keywords are looked for in the record alone, because `langues` holds only titles and
    // captions.
    for (const MetadataLanguage langue : ordreDesLangues) {
        const auto fiche = duBloc.constFind(langue);
        if (fiche != duBloc.cend() && memesMotsCles(fiche->motsCles, motsCles)) {
            langueMotsCles = langue;
            break;
        }
    }
}

// The reference is to the live table: later calls of memoriser() and reprendre() change what it
// shows and may invalidate iterators into it.
const QHash<QString, Releve>& releves()
{
    return table();
}

void memoriser(const QStringList& chemins, std::function<void()> puis)
{
    // The job runs after this function has returned, so it owns copies of the paths and of `puis`.
    file().ajouter([chemins, puis = std::move(puis)] {
        QList<std::pair<QString, Releve>> lus;
        for (const QString& chemin : chemins) {
            ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
            // Both sides of a later comparison must be normalised, or a mere difference of form
            // would pass for an edit.
            faits.normalize();
            lus.append({chemin, Releve(faits)});
        }
        // The whole batch is inserted in one call on the main thread, and `puis` follows it, so it
        // finds every reading of the batch in place.
        FilPrincipal::executer([lus, puis] {
            FilPrincipal::exiger("RelectureDesRetouches::memoriser");
            for (const auto& [chemin, releve] : lus)
                table().insert(chemin, releve);
            if (puis)
                puis();
        });
    });
}

int relire(const std::shared_ptr<Photo>& photo, const QSet<QString>& chemins, const ImageFileService::FileFacts& faits,
    const QString& chemin)
{
    for (const QString& candidat : {chemin, photo->filePath()}) {
        // A candidate needs both a reported change and a kept reading. The first that has them
        // settles the result, even when it gives 0.
        if (!chemins.contains(candidat) || !table().contains(candidat))
            continue;
        if (candidat == chemin)
            return reprendre(faits, candidat, photo);
        // `faits` describes `chemin` only, so the main file is read here, on the calling thread.
        ImageFileService::FileFacts relus = ImageFileService::readFacts(candidat);
        relus.normalize();
        return reprendre(relus, candidat, photo);
    }
    return 0;
}

int reprendre(const ImageFileService::FileFacts& faits, const QString& chemin, const std::shared_ptr<Photo>& photo)
{
    const Releve nouveau(faits);
    const auto trouve = table().constFind(chemin);
    if (trouve == table().cend())
        return 0;
    // A copy, because the insertion below overwrites the value the iterator points to.
    const Releve garde = *trouve;
    // Replaced before the comparison, so a second call with the same facts finds equal readings
    // and returns 0 instead of copying the edit again over later changes in the photo.
    table().insert(chemin, nouveau);
    if (nouveau == garde)
        return 0;

    const QFileInfo info(chemin);
    Photo importee(info.fileName(), chemin, info.suffix().toLower());
    ImageFileService::FileFacts sansBloc = faits;
    // Without the record, the transient photo's sheets can come only from the file's other fields.
    // The copy leaves the caller's facts whole.
    sansBloc.payload.reset();
    remplirDepuisLesFaits(sansBloc, info.fileName(), importee);

    int nombre = 0;
    // All the writes happen inside this one call, so that the undo journal follows them together.
    Annulations::suivre({photo}, [&] { nombre = transferer(nouveau, garde, importee, *photo); });
    return nombre;
}

} // namespace RelectureDesRetouches
