# SPDX-License-Identifier: GPL-3.0-or-later
# Files compiled alone in a unity build (CMAKE_UNITY_BUILD: the sanitizer and fuzz builds): each
# defines, in an anonymous namespace, a name that another file of its target defines too. All but
# one file of each such name are here, so that no batching of the others can clash; see
# scripts/unity-clashes.py, which lists the names. SignatureS3.cpp calls empreinteSHA256({}),
# which the overload of ValidateurDHote.h makes ambiguous in a batch; StoredFormatsTest.cpp calls
# a lireLeFichier that SourceDImageTest.cpp overloads; FicheDeLangueTest.cpp, VocabulairesTest.cpp
# and SFTPTest.cpp print a type for gtest (PrintTo) that another file of their target prints too.
# Included by every folder that defines targets,
# as source file properties belong to a folder.
set(PICTAVO_HORS_UNITE
  src/Files/ImageFileService_textes.cpp
  src/Files/Import/ImportService.cpp
  src/Files/Import/ImportService_balayage.cpp
  src/Files/Renommage/JournalDeRenommage.cpp
  src/Library/Annulations/ChampSuivi.cpp
  src/Library/Ouverture/Desinstallation.cpp
  src/Library/Photos/ValeursParDefaut.cpp
  src/Metadata/AlternativesDeLangue.cpp
  src/Metadata/Conteneurs/PaquetXMP_heif.cpp
  src/Metadata/Conteneurs/PaquetXMP_heif_insertion.cpp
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
  src/Views/Kit/Palette.cpp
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
  tests/Views/Kit/ChampDeRechercheTest.cpp
  tests/Views/Kit/ChampDeSaisieTest.cpp
  tests/platform/StoredFormatsTest.cpp
  tests/support/ImagesDeTest.cpp
)
list(TRANSFORM PICTAVO_HORS_UNITE PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${PICTAVO_HORS_UNITE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
