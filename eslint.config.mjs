// The lint rules that ./project.sh format checks the tree's JavaScript by.
// ESLint and its rule sets are pinned in tests/web/package.json and installed
// there, so they are looked up from that folder.
import { createRequire } from 'node:module';

const require = createRequire(new URL('./tests/web/package.json', import.meta.url));
const js = require('@eslint/js');
const globals = require('globals');

export default [
    { ignores: ['**/node_modules/', 'build*/', 'out/'] },
    js.configs.recommended,
    {
        // Build steps, tests and figures scripts run under node, the page's own
        // modules in the browser (the key mapping under node too), and the
        // tests hand functions to the page to run there.
        files: ['**/*.js', '**/*.mjs'],
        languageOptions: {
            ecmaVersion: 'latest',
            sourceType: 'module',
            globals: { ...globals.node, ...globals.browser },
        },
    },
    {
        // A classic script: the build writes buildVersion and buildFiles above it.
        files: ['src/browser/service_worker.js'],
        languageOptions: {
            sourceType: 'script',
            globals: { ...globals.serviceworker, buildVersion: 'readonly', buildFiles: 'readonly' },
        },
    },
];
