// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/ApercuDesPhotos.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/MainWindow/RootView.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Turns the grid's preview requests into RootView's preview list and current image, and makes the
// selection follow that image. Both ways of opening set the list before the image, so that whoever
// reacts to the new image finds its list in place. In the other direction, suivreLApercu finds the
// photo of a URL through photoVisible, whose index is kept until the visible list has another
// address or size.
ApercuDesPhotos::ApercuDesPhotos(RootView& etat, Existe existe) : etat(etat), existe(std::move(existe))
{
    // The parameter hides the member and has just been moved from, so the member is reached
    // through `this->`.
    if (!this->existe)
        this->existe = [](const QString& chemin) { return QFileInfo::exists(chemin); };
}

ApercuDesPhotos::~ApercuDesPhotos() = default;

void ApercuDesPhotos::introuvable(const Photo& photo)
{
    etat.setBanner(RootView::Banner{QUuid::createUuid(), traduire(u"Fichier introuvable"_s), nomDeFichierAffiche(photo.fileName()), true});
}

void ApercuDesPhotos::ouvrirLApercu(const std::shared_ptr<Photo>& photo)
{
    if (!photo)
        return;
    terminerLaSaisie();
    // Done before the file is checked: a photo whose file is missing is still selected when the
    // error banner appears.
    etat.setSelection({photo->identifier()});
    const QUrl image = photo->imageURL();
    // The mark is tested first, which spares the disk check; the disk then catches a file that is
    // gone but not yet marked.
    if (photo->fileIsMissing() || !existe(image.toLocalFile())) {
        introuvable(*photo);
        return;
    }
    QList<QUrl> liste;
    for (const auto& visible : etat.memo().listeAffichee(etat.entrees()).photos) {
        if (!visible->fileIsMissing())
            liste.append(visible->imageURL());
    }
    etat.setApercuListe(std::move(liste));
    etat.setApercu(image);
}

void ApercuDesPhotos::ouvrirLApercuMultiple(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return;
    // A group of one goes the other way, which also selects the photo and checks the disk.
    if (photos.size() == 1) {
        ouvrirLApercu(photos.front());
        return;
    }
    terminerLaSaisie();
    QList<QUrl> liste;
    for (const auto& photo : photos) {
        if (!photo->fileIsMissing())
            liste.append(photo->imageURL());
    }
    if (liste.isEmpty()) {
        introuvable(*photos.front());
        return;
    }
    // Copied before the list is moved away on the next line.
    const QUrl premiere = liste.front();
    etat.setApercuListe(std::move(liste));
    etat.setApercu(premiere);
}

std::shared_ptr<Photo> ApercuDesPhotos::photoVisible(const QUrl& url)
{
    const auto& visibles = etat.memo().listeAffichee(etat.entrees()).photos;
    if (listeIndexee != visibles.constData() || tailleIndexee != visibles.size()) {
        index.clear();
        index.reserve(visibles.size());
        // From the end, so that the first photo of a file keeps its place.
        for (qsizetype i = visibles.size() - 1; i >= 0; --i)
            index[visibles[i]->imageURL()] = i;
        listeIndexee = visibles.constData();
        tailleIndexee = visibles.size();
    }
    const auto trouvee = index.constFind(url);
    // The URL is compared again because a list changed in place can keep its address and size
    // while the indexed position now holds another photo.
    if (trouvee != index.constEnd() && visibles[*trouvee]->imageURL() == url)
        return visibles[*trouvee];
    // The list changed in place since it was indexed: a plain search.
    for (const auto& photo : visibles) {
        if (photo->imageURL() == url)
            return photo;
    }
    return nullptr;
}

// With A, B and C selected, previewing B keeps all three, while previewing D selects D alone. If
// the photo is already the whole selection, nothing happens and inline editing goes on.
void ApercuDesPhotos::suivreLApercu(const std::optional<QUrl>& apercu)
{
    if (!apercu)
        return;
    const auto photo = photoVisible(*apercu);
    if (!photo)
        return;
    const QUuid id = photo->identifier();
    const QSet<QUuid>& selection = etat.selection();
    if (selection.size() == 1 && selection.contains(id))
        return;
    if (selection.size() < 2 || !selection.contains(id)) {
        terminerLaSaisie();
        etat.setSelection({id});
    }
}
