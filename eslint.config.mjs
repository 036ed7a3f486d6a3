// ESLint's recommended rules over the project's JavaScript, by pattern, so
// that a new file there is linted too: the page's scripts, run in a
// browser, and the page's build, tests and benchmark, run by Node.js.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      // loadPoscompare: the module's factory, which the build puts into the
      // page before its script (-sEXPORT_NAME in web/CMakeLists.txt).
      globals: {...globals.browser, loadPoscompare: 'readonly'},
    },
  },
  {
    files: ['web/**/*.mjs', 'tests/web/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      // The tests and the benchmark hand functions to the browser to run in
      // the page.
      globals: {...globals.node, ...globals.browser},
    },
  },
  {ignores: ['build*/', '**/node_modules/']},
];
