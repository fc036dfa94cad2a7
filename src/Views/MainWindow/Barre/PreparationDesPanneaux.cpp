// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/PreparationDesPanneaux.h"

#include "Views/Kit/Fenetres/IconesDePanneau.h"
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/SurUnFil.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

#include <array>
#include <cstddef>

namespace {

// The icons of a file panel (its tool buttons, its places, its rows) and of its button box.
constexpr std::array iconesDesPanneaux{QStyle::SP_FileDialogBack, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
    QStyle::SP_FileDialogToParent, QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogListView,
    QStyle::SP_FileDialogDetailedView, QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon, QStyle::SP_DriveHDIcon,
    QStyle::SP_DirIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DirLinkIcon, QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon,
    QStyle::SP_TrashIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogOkButton,
    QStyle::SP_DialogSaveButton};

void preparerLIcone(std::size_t rang, const QObject* contexte)
{
    if (rang >= iconesDesPanneaux.size())
        return;
    // The style keeps what it made; one icon per turn, so that the loop stays free between two.
    (void)QApplication::style()->standardIcon(iconesDesPanneaux[rang]);
    FilPrincipal::apresDelai(
        0, [rang, contexte] { preparerLIcone(rang + 1, contexte); }, contexte);
}

} // namespace

void preparerLesPanneaux(const QObject* contexte, int delaiMs)
{
    FilPrincipal::apresDelai(
        delaiMs,
        [contexte] {
            // Read once for the whole process; a panel that needs it meanwhile waits for it.
            (void)surUnFil([] { (void)QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")); });
            // The kinds of the files of the folder the import panel opens in, found by their names.
            IconesDePanneau::preparerAuRepos(dossierDuPanneauDImport(UserDefaults::standard()));
            preparerLIcone(0, contexte);
        },
        contexte);
}
