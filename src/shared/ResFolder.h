#pragma once

// The folder under the station's base directory that holds its settings
// files, the flow chart picture and the links to its COM ports.
inline constexpr char ResFolderName[] = "Res";
