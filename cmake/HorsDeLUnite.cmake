# SPDX-License-Identifier: GPL-3.0-or-later
# Files compiled alone in the batches of cmake/UniteDeCompilation.cmake: each defines, in an
# anonymous namespace or as a file-scope static, a name that another file of its target defines
# too, or declares an overload that makes another file's call ambiguous, or prints a type for gtest
# (PrintTo) that another file prints too. All but one file of each such name are here, so that no
# batching of the others can clash; scripts/unity-clashes.py lists the names. The helpers' main()
# stays an object of its own in their archive, so that a test program with its own main() never
# pulls it in. Paths from the top of the checkout.
set(PICTAVO_HORS_UNITE
  src/Files/ImageFileService_textes.cpp
  src/Files/Import/ImportService.cpp
  src/Files/Import/ImportService_balayage.cpp
  src/Files/Renommage/JournalDeRenommage.cpp
  src/Library/Annulations/ChampSuivi.cpp
  src/Library/Ouverture/Desinstallation.cpp
  src/Library/Photos/ValeursParDefaut.cpp
  src/Metadata/AlternativesDeLangue.cpp
  src/Metadata/EditorialPayload.cpp
  src/Metadata/MetadataWriter_champs.cpp
  src/Metadata/MetadataWriter_lot.cpp
  src/Metadata/MetadataWriter_valeurs.cpp
  src/Models/Erreurs/ErreurSysteme.cpp
  src/Models/Formats/FormateurDeDate.cpp
  src/Models/Langues/LangueInterface.cpp
  src/Models/Referentiels/MediaTopics_table.cpp
  src/Models/Traductions/TableAllemande.cpp
  src/Models/Traductions/TableAnglaise.cpp
  src/Models/Traductions/TableChinoise.cpp
  src/Runs/AnalyseDUnePhoto.cpp
  src/Runs/AnalyseDuLot.cpp
  src/Runs/AnalysisCoordinator.cpp
  src/Runs/TraductionDUnePhoto.cpp
  src/Sending/Protocols/LecteurPropfind.cpp
  src/Sending/Protocols/S3.cpp
  src/Sending/Protocols/S3_envoi.cpp
  src/Sending/Protocols/SignatureS3.cpp
  src/Sending/ServeurDEnvoi.cpp
  src/Views/Aide/FormulaireAide.cpp
  src/Views/Inspector/AvisFichierIntrouvable.cpp
  src/Views/Inspector/SinglePhotoInspector.cpp
  src/Views/Kit/Base/Palette.cpp
  src/Views/MainWindow/Barre/IconeDesReglages.cpp
  src/Views/Sheets/Export/SectionServeurs.cpp
  src/platform/Conteneurs/PaquetXMP_heif.cpp
  src/platform/Conteneurs/PaquetXMP_heif_insertion.cpp
  src/platform/Image/Exiv2Prive.cpp
  src/platform/Image/ImageReduite.cpp
  src/platform/Image/LectureHEIF.cpp
  src/platform/Network/PoigneeFTP.cpp
  tests/Library/AnnulationsTest.cpp
  tests/Library/ChampSuiviTest.cpp
  tests/Metadata/AlternativesDeLangueTest.cpp
  tests/Metadata/ChoixParLangueTest.cpp
  tests/Metadata/CorrespondanceDesChampsTest.cpp
  tests/Metadata/MetadataWriterTest.cpp
  tests/Metadata/XMPSidecarEcritureTest.cpp
  tests/Models/BatchValuesTest.cpp
  tests/Models/FicheDeLangueTest.cpp
  tests/Models/PhotoFichesTest.cpp
  tests/Models/TriGrilleTest.cpp
  tests/Models/VocabulairesTest.cpp
  tests/Runs/PlanDeTraductionTest.cpp
  tests/Runs/RepriseDesLotsRetenusTest.cpp
  tests/Sending/EnvoiCoordinatorTest.cpp
  tests/Sending/Protocols/FTPContreVsftpdTest.cpp
  tests/Sending/Protocols/SFTPTest.cpp
  tests/Service/PVClientAgainstStandInTest.cpp
  tests/Service/ReglagesAppliquesTest.cpp
  tests/Views/Kit/Champs/ChampDeRechercheTest.cpp
  tests/Views/Kit/Champs/ChampDeSaisieTest.cpp
  tests/Views/Kit/Menus/MenuDeroulantTest.cpp
  tests/Views/Settings/Compte/TarifsDesPacksTest.cpp
  tests/platform/Mises/ActualiseurTest.cpp
  tests/platform/SourceDImageTest.cpp
  tests/platform/StoredFormatsTest.cpp
  tests/support/ImagesDeTest.cpp
  tests/support/main.cpp
  tests/support/ServeurWebDAVDeTest.cpp
)

# Batches drawn among the files above: no two files of a batch define a name in common (as
# scripts/unity-clashes.py reads them, or one of them and a test header the other includes), and no
# two print a type for gtest in the file or in a test header it includes, so they compile together.
# A file of a batch that its target does not hold, or that has settings of its own, stays out of
# it; a file added above stays alone until it joins one.
set(PICTAVO_LOTS_A_PART
  "src/Files/ImageFileService_textes.cpp
   src/Files/Import/ImportService.cpp
   src/Files/Import/ImportService_balayage.cpp
   src/Files/Renommage/JournalDeRenommage.cpp
   src/Library/Annulations/ChampSuivi.cpp
   src/Library/Photos/ValeursParDefaut.cpp
   src/Metadata/AlternativesDeLangue.cpp
   src/Metadata/EditorialPayload.cpp"
  "src/Library/Ouverture/Desinstallation.cpp
   src/Metadata/MetadataWriter_champs.cpp
   src/Metadata/MetadataWriter_lot.cpp
   src/Models/Erreurs/ErreurSysteme.cpp
   src/Models/Formats/FormateurDeDate.cpp
   src/Models/Langues/LangueInterface.cpp
   src/Models/Referentiels/MediaTopics_table.cpp
   src/Models/Traductions/TableAllemande.cpp"
  "src/Metadata/MetadataWriter_valeurs.cpp
   src/Models/Traductions/TableAnglaise.cpp
   src/Runs/AnalyseDUnePhoto.cpp
   src/Runs/AnalysisCoordinator.cpp
   src/Runs/TraductionDUnePhoto.cpp
   src/Sending/Protocols/LecteurPropfind.cpp
   src/Sending/Protocols/S3.cpp
   src/Sending/Protocols/SignatureS3.cpp"
  "src/Models/Traductions/TableChinoise.cpp
   src/Runs/AnalyseDuLot.cpp
   src/Sending/Protocols/S3_envoi.cpp
   src/Sending/ServeurDEnvoi.cpp"
  "src/Views/Aide/FormulaireAide.cpp
   src/Views/Inspector/AvisFichierIntrouvable.cpp
   src/Views/Inspector/SinglePhotoInspector.cpp
   src/Views/Kit/Base/Palette.cpp
   src/Views/MainWindow/Barre/IconeDesReglages.cpp
   src/Views/Sheets/Export/SectionServeurs.cpp"
  "src/platform/Image/Exiv2Prive.cpp
   src/platform/Image/ImageReduite.cpp
   src/platform/Image/LectureHEIF.cpp"
  "tests/Metadata/CorrespondanceDesChampsTest.cpp
   tests/Metadata/XMPSidecarEcritureTest.cpp"
  "tests/Models/BatchValuesTest.cpp
   tests/Models/FicheDeLangueTest.cpp"
  "tests/Models/PhotoFichesTest.cpp
   tests/Models/TriGrilleTest.cpp"
  "tests/Sending/EnvoiCoordinatorTest.cpp
   tests/Sending/Protocols/FTPContreVsftpdTest.cpp"
  "tests/Service/PVClientAgainstStandInTest.cpp
   tests/Service/ReglagesAppliquesTest.cpp"
  "tests/Views/Kit/Champs/ChampDeRechercheTest.cpp
   tests/Views/Kit/Champs/ChampDeSaisieTest.cpp
   tests/Views/Settings/Compte/TarifsDesPacksTest.cpp"
  "tests/platform/Mises/ActualiseurTest.cpp
   tests/platform/SourceDImageTest.cpp"
)
