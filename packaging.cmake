# `cpack -G DEB` in the build folder makes a Debian package of what
# `cmake --install` installs. Its dependencies are Debian's package names:
# dpkg-shlibdeps finds the packages of the libraries the programs link (Draco
# is linked from its archive, so it is none of them), and the font the
# program draws its text in and the plugin libdecor loads to draw a Wayland
# window's frame are named here.
set(CPACK_PACKAGE_NAME marionette)
set(CPACK_PACKAGE_VENDOR "the marionette authors")
set(CPACK_PACKAGE_CONTACT "the marionette authors <dev@marionette.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D demo: a textured character walks on a textured ground")
set(CPACK_PACKAGE_DESCRIPTION "A textured character, made of rigid body parts on a skeleton, walks on a
textured ground, drawn by the program's own software 3D device. The arrow
keys turn and move it, Space changes the render mode, Escape leaves.
Includes marionette-tool, which shows any character in a viewer, checks and
inspects character files, exports them to glTF 2.0 and imports figures of
rigid parts from it, and takes pictures of the program offscreen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libdecor-0-plugin-1-cairo")
include(CPack)
